// The desktop-service commands as the shell registers them: argument keys in
// the order they are read, and where each body runs. Everything runs on the
// main thread except "download_file", whose transfer streams on a worker.
#include "desktop/desktop_commands.hpp"
#include "framework/command_table.hpp"

namespace desktop {

void register_commands(CommandTable& table) {
  table.add("get_app_info", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) { return get_app_info(app); });
  table.add("save_blob", RunsOn::main_thread,
            [](AppHandle& app, const Invocation& call, const CommandArgs&) { return save_blob(app, call); });
  table.add("pick_file", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) { return pick_file(app); });
  table.add_deferred("show_notification", RunsOn::main_thread,
                     [](AppHandle& app, const Invocation&, const CommandArgs& a, Responder respond) {
                       auto title = a.text("title");
                       if (!title) return respond(std::unexpected(title.error()));
                       auto body = a.text("body");
                       if (!body) return respond(std::unexpected(body.error()));
                       show_notification(app, *title, *body, std::move(respond));
                     });
  table.add("store_secure_token", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto service = a.text("service");
              if (!service) return std::unexpected(service.error());
              auto account = a.text("account");
              if (!account) return std::unexpected(account.error());
              auto token = a.text("token");
              if (!token) return std::unexpected(token.error());
              return store_secure_token(app, *service, *account, *token);
            });
  table.add("get_secure_token", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto service = a.text("service");
              if (!service) return std::unexpected(service.error());
              auto account = a.text("account");
              if (!account) return std::unexpected(account.error());
              return get_secure_token(app, *service, *account);
            });
  table.add("delete_secure_token", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto service = a.text("service");
              if (!service) return std::unexpected(service.error());
              auto account = a.text("account");
              if (!account) return std::unexpected(account.error());
              return delete_secure_token(app, *service, *account);
            });
  // Reads "url" and "fileName" on the worker, shows the save dialog on the
  // main thread and streams the body to disk on the worker.
  table.add_deferred("download_file", RunsOn::worker,
                     [](AppHandle& app, const Invocation& call, const CommandArgs& a, Responder respond) {
                       auto url = a.text("url");
                       if (!url) return respond(std::unexpected(url.error()));
                       auto file_name = a.text("fileName");
                       if (!file_name) return respond(std::unexpected(file_name.error()));
                       download_file(app, call, std::move(respond));
                     });
}

}  // namespace desktop
