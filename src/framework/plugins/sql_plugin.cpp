// The SQL plug-in: decodes the page's arguments and hands them to SqlConnections.
#include "sql_plugin.hpp"

#include <glib.h>

#include "framework/command_args.hpp"
#include "framework/text.hpp"
#include "sql_connections.hpp"

namespace {

// Holds the settings until `initialize` builds the connections from them; from then on each
// command is decoded by `run` and answered before `invoke` returns. The databases close when the
// plug-in is destroyed.
class SqlPlugin final : public Plugin {
 public:
  SqlPlugin(std::optional<std::filesystem::path> directory, std::string url, std::vector<Migration> migrations,
            std::vector<std::string> preload, std::chrono::milliseconds statement_limit)
      : directory_(std::move(directory)),
        url_(std::move(url)),
        migrations_(std::move(migrations)),
        preload_(std::move(preload)),
        statement_limit_(statement_limit) {}

  std::string_view name() const override { return "sql"; }

  // Opens every preloaded database. A failure is kept for that database (its
  // calls answer it) and never stops the application.
  std::expected<void, std::string> initialize(AppHandle& app) override {
    // Resolved only now because the default directory needs the application's identifier: the
    // user's configuration directory plus that name.
    auto dir = directory_ ? *directory_ : std::filesystem::path(g_get_user_config_dir()) / app.package().identifier;
    // The settings are passed as copies, and the preload list is still needed for the loop below.
    connections_ = std::make_unique<SqlConnections>(std::move(dir), url_, migrations_, preload_, statement_limit_);
    // The result can be dropped because SqlConnections stores an open failure and answers it on
    // later calls for that URL.
    for (const auto& url : preload_) (void)connections_->load(url);
    return {};
  }

  bool invoke(AppHandle&, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    // For an unknown command the responder stays untouched and false tells the caller that this
    // plug-in did not take it.
    if (command != "load" && command != "execute" && command != "select" && command != "close") return false;
    respond(run(command, call));
    return true;
  }

 private:
  CommandResult run(std::string_view command, const Invocation& call) {
    // Commands that arrive before `initialize` get an error instead of reaching a null pointer.
    if (!connections_) return std::unexpected("the sql plug-in is not initialised");
    // Argument errors name the plug-in's own command ("load"), as the page called it.
    Invocation named{std::string(command), call.payload, {}, call.window_label, call.page_url};
    CommandArgs args(named);
    // Handled first because `db` is optional only here: leaving it out closes every database,
    // while the other commands require it.
    if (command == "close") {
      auto db = args.optional_text("db");
      if (!db) return std::unexpected(db.error());
      return *db ? connections_->close(std::string_view(**db)) : connections_->close(std::nullopt);
    }
    auto db = args.text("db");
    if (!db) return std::unexpected(db.error());
    if (command == "load") return connections_->load(*db);

    auto query = args.text("query");
    if (!query) return std::unexpected(query.error());
    auto values = args.optional_value("values");
    if (!values) return std::unexpected(values.error());
    // A statement without parameters may leave `values` out; it then runs with an empty list.
    Json list = values->value_or(Json::array());
    // Values are bound by position, so an object or a single number is refused here, before the
    // database is touched.
    if (!list.is_array())
      return std::unexpected(
          concat("invalid args `values` for command `", command, "`: ", json_type_message(list, "a sequence")));
    // Only these two commands get this far, so whatever is not "execute" is "select". `invoke` has
    // to keep filtering the names for this to hold.
    return command == "execute" ? connections_->execute(*db, *query, list) : connections_->select(*db, *query, list);
  }

  std::optional<std::filesystem::path> directory_;
  std::string url_;
  std::vector<Migration> migrations_;
  std::vector<std::string> preload_;
  std::chrono::milliseconds statement_limit_;
  std::unique_ptr<SqlConnections> connections_;
};

}  // namespace

// No directory is given, so `initialize` chooses the one under the user's configuration, and
// statements get the standard time limit.
std::unique_ptr<Plugin> make_sql_plugin(std::string database_url, std::vector<Migration> migrations,
                                        std::vector<std::string> preload) {
  return std::make_unique<SqlPlugin>(std::nullopt, std::move(database_url), std::move(migrations), std::move(preload),
                                     kStatementTimeLimit);
}

// The given directory is used as it is, without adding the application's identifier.
std::unique_ptr<Plugin> make_sql_plugin_in(std::filesystem::path directory, std::string database_url,
                                           std::vector<Migration> migrations, std::vector<std::string> preload,
                                           std::chrono::milliseconds statement_limit) {
  return std::make_unique<SqlPlugin>(std::move(directory), std::move(database_url), std::move(migrations),
                                     std::move(preload), statement_limit);
}
