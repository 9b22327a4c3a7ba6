/*
 * Opens addresses with the desktop's default program and shows files in the file manager, at the
 * page's request. The plug-in does all checking first: scope for an address, existence for a path.
 * Only then does it post the work to the main thread, where the opener starts an asynchronous GIO
 * call. Success or the failure text returns through one callback to the page's responder. Opening
 * a file, or choosing the program, is refused outright.
 */
#include "opener_plugin.hpp"

#include <gio/gio.h>

#include <filesystem>

#include "framework/command_args.hpp"
#include "framework/text.hpp"
#include "framework/url_pattern.hpp"

namespace {

using Done = std::function<void(std::expected<void, std::string>)>;

class GioOpener final : public SystemOpener {
 public:
  void open_url(const std::string& url, Done done) override { launch(url, std::move(done)); }

  void reveal(const std::string& path, Done done) override {
    // The file manager's own call selects the item; without one, open its folder.
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    // Only whether there is a bus matters; the reason for its absence is dropped, since the folder
    // is opened instead.
    g_clear_error(&error);
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return done(std::unexpected(concat("cannot reveal ", path)));
    if (bus) {
      const gchar* uris[] = {uri, nullptr};
      // Keeps the callback and the fallback folder for the time after this function has returned.
      // For /home/u/a.txt the folder is /home/u.
      auto* box = new std::pair<Done, std::string>(std::move(done), std::filesystem::path(path).parent_path().string());
      // "^as" reads a null-terminated array of C strings, which is why `uris` ends in nullptr; the
      // last "s" is the startup id, left empty. g_variant_new copies the strings, so `uri` can be
      // freed below while the call is still running.
      g_dbus_connection_call(
          bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
          "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
          [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::pair<Done, std::string>> box(static_cast<std::pair<Done, std::string>*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            // Any reply counts as success, and the folder is not opened as well.
            if (reply) {
              g_variant_unref(reply);
              return box->first({});
            }
            // No file manager offers the call, or it failed or took longer than 5000 ms. The error
            // is not passed on, because opening the folder now decides the outcome.
            g_clear_error(&error);
            gchar* folder = g_filename_to_uri(box->second.c_str(), nullptr, nullptr);
            std::string folder_uri = folder ? folder : "";
            g_free(folder);
            launch(folder_uri, std::move(box->first));
          },
          box);
      // The running call keeps the connection alive by itself.
      g_object_unref(bus);
    } else {
      gchar* folder = g_filename_to_uri(std::filesystem::path(path).parent_path().c_str(), nullptr, nullptr);
      launch(folder ? folder : "", std::move(done));
      g_free(folder);
    }
    g_free(uri);
  }

 private:
  // Shared by `open_url` and both fallbacks of `reveal`. It is static because the D-Bus callback
  // has no opener object at hand.
  static void launch(const std::string& uri, Done done) {
    auto* box = new Done(std::move(done));
    g_app_info_launch_default_for_uri_async(
        uri.c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Done> done(static_cast<Done*>(data));
          GError* error = nullptr;
          if (g_app_info_launch_default_for_uri_finish(result, &error)) return (*done)({});
          // A failed finish has set `error`, so the message can be read. It is copied before the
          // error that owns it is freed.
          std::string why = error->message;
          g_clear_error(&error);
          (*done)(std::unexpected(why));
        },
        box);
  }
};

class OpenerPlugin final : public Plugin {
 public:
  explicit OpenerPlugin(std::shared_ptr<SystemOpener> opener) : opener_(std::move(opener)) {}
  std::string_view name() const override { return "opener"; }

  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes& scopes,
              Responder respond) override {
    CommandArgs args(call);
    // Turns the opener's result into the page's answer: null on success, the error text otherwise.
    // It holds its own copy of the responder, so it stays usable after `invoke` has returned.
    auto answer = [respond](std::expected<void, std::string> r) {
      respond(r ? CommandResult(Json()) : std::unexpected(r.error()));
    };
    if (command == "open_url") {
      auto url = args.text("url");
      if (!url) return respond(std::unexpected(url.error())), true;
      auto with = args.optional_text("with");
      if (!with) return respond(std::unexpected(with.error())), true;
      // `with` is looked at so that it can be refused; ignoring it would open the address in a
      // program the page did not ask for.
      if (*with) return respond(std::unexpected(std::string("opening with a chosen program is not allowed"))), true;
      // Checked before anything is posted, so an address outside the scope does not reach the
      // opener.
      if (auto ok = check_url_scope(scopes, *url); !ok) return respond(std::unexpected(ok.error())), true;
      app.post_to_main([opener = opener_, url = *url, answer] { opener->open_url(url, answer); });
      return true;
    }
    if (command == "reveal_item_in_dir") {
      auto path = args.optional_text("path");
      auto paths = args.optional_value("paths");
      std::string target;
      // `path` wins over `paths`, and of a list only the first entry is used: ["/a/x", "/a/y"]
      // reveals /a/x. An empty list, or one that starts with something other than a text, is
      // treated as a missing path.
      if (path && *path) {
        target = **path;
      } else if (paths && *paths && (*paths)->is_array() && !(*paths)->empty() && (**paths)[0].is_string()) {
        target = (**paths)[0].get<std::string>();
      } else {
        return respond(std::unexpected(concat("invalid args `path` for command `", call.command, "`: command ",
                                              call.command, " missing required key path"))),
               true;
      }
      std::error_code ec;
      // A relative path is refused because a file URI needs an absolute one. With `ec` the check
      // does not throw: a path that cannot be examined counts as not found.
      if (!std::filesystem::path(target).is_absolute() || !std::filesystem::exists(target, ec))
        return respond(std::unexpected(concat("path not found: ", target))), true;
      app.post_to_main([opener = opener_, target, answer] { opener->reveal(target, answer); });
      return true;
    }
    // Known but refused, so the page gets the reason. Returning false is kept for commands this
    // plug-in does not have.
    if (command == "open_path") return respond(std::unexpected(std::string("opening files is not allowed"))), true;
    return false;
  }

 private:
  std::shared_ptr<SystemOpener> opener_;
};

}  // namespace

std::shared_ptr<SystemOpener> make_gio_opener() { return std::make_shared<GioOpener>(); }

std::unique_ptr<Plugin> make_opener_plugin(std::shared_ptr<SystemOpener> opener) {
  return std::make_unique<OpenerPlugin>(std::move(opener));
}
