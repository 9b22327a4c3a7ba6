/*
 * Assembles the application step by step and runs its event loop. The command table is built
 * first; then the builder collects plug-ins, shared states, the dispatcher and the set-up
 * function; then the package context is built on its own thread and turned into the application. A
 * failed step that is checked here prints one line and returns 101, otherwise the loop's own
 * status is returned after the services have been shut down. The port number, the instance
 * directory and the notification service are created once and handed to each part that needs them.
 */
#include "lib/run.hpp"

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "config/build_flavour.hpp"
#include "desktop/desktop_commands.hpp"
#include "framework/app_builder.hpp"
#include "framework/asset_server.hpp"
#include "framework/local_server.hpp"
#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/deep_link_plugin.hpp"
#include "framework/plugins/dialog_plugin.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "framework/plugins/opener_plugin.hpp"
#include "framework/plugins/process_plugin.hpp"
#include "framework/plugins/updater_plugin.hpp"
#include "framework/plugins/single_instance_plugin.hpp"
#include "framework/plugins/sql_plugin.hpp"
#include "lib/context.hpp"
#include "lib/command_table.hpp"
#include "lib/migrations.hpp"
#include "lib/quit.hpp"
#include "lib/second_launch.hpp"
#include "lib/setup.hpp"
#include "media/media_commands.hpp"
#include "platform/single_instance.hpp"
#include "screen_share/screen_share_commands.hpp"

namespace app {
namespace {

constexpr int kFatalStatus = 101;
// How often the embedded assets' pages served meanwhile are let go of (asset_server.hpp).
constexpr unsigned kReleaseAssetPagesSeconds = 5;

int fatal(const std::string& message) {
  std::fprintf(stderr, "zentrova-one: %s\n", message.c_str());
  return kFatalStatus;
}

// Gives an empty string when the directory cannot be read or its path does not fit the 4096-byte
// buffer.
std::string working_directory() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

}  // namespace

int run(int argc, char** argv, std::span<const RegisterCommands> registrations) {
  // Every area registers its own commands; a name registered twice stops here.
  auto commands = build_command_table(registrations);
  if (!commands) return fatal(commands.error());

  std::vector<std::string> args(argv, argv + argc);
  bool automation = false;
  // The switch is accepted anywhere among the arguments, and repeating it changes nothing.
  for (const auto& a : args) automation = automation || a == "--automation";

  auto migrations = database_migrations();                    // 1
  AppBuilder builder;                                         // 2
  const std::string instance_dir = platform::instance_dir();  // 3
  // Registered ahead of the other plug-ins, together with this launch's own arguments and
  // directory in the form that on_second_launch takes.
  builder.plugin(make_single_instance_plugin(std::make_unique<platform::SocketInstanceGuard>(instance_dir),
                                             SecondLaunch{args, working_directory()}, on_second_launch));
  auto port = pick_free_port();  // 4
  if (!port) return fatal("failed to find unused port");
  // Copied out before the port object is moved into the localhost plug-in, because the set-up
  // below still needs the number.
  const auto port_number = port->port;
  builder.plugin(make_localhost_plugin(std::move(*port), &serve_asset));  // 5
  // 6: process, updater, SQL (with the migrations), HTTP, opener, dialog,
  // notification, deep-link and clipboard, in this order.
  builder.plugin(make_process_plugin(args));
  UpdaterSettings updater{std::string(config::flavour::kUpdaterEndpoint),
                          std::string(config::flavour::kUpdaterPublicKey), std::string(config::kVersion)};
  updater.network.ca_file = std::string(config::flavour::kUpdaterCaFile);
  builder.plugin(make_updater_plugin(std::move(updater)));
  const std::string database(config::kDatabaseUrl);
  builder.plugin(make_sql_plugin(database, std::move(migrations), {database}));
  builder.plugin(make_http_plugin());
  builder.plugin(make_opener_plugin());
  builder.plugin(make_dialog_plugin());
  // Kept in a variable because the desktop services registered below take it as well as the
  // plug-in.
  auto notifications = make_dbus_notifications(std::string(config::kProductName));
  builder.plugin(make_notification_plugin(notifications));
  builder.plugin(make_deep_link_plugin(std::string(config::kDeepLinkScheme), args));
  builder.plugin(make_clipboard_plugin());

  builder
      .manage(media::make_camera_state())  // 7
      .manage(media::make_microphone_state())
      .manage(screen_share::make_screen_share_state());
  desktop::register_services(builder.state(), notifications);
  media::register_backends(builder.state());
  builder
      .invoke_handler([commands = *commands](AppHandle& app, Invocation& call, Responder respond) {
        return commands->dispatch(app, call, std::move(respond));
      })
      .setup(make_setup(port_number, instance_dir))
      .automation(automation);

  auto context = build_context_on_thread();  // 8
  if (!context) return fatal(context.error());
  // The outer result told whether the thread started, this inner one whether the context could be
  // built on it.
  if (!*context) {
    std::fprintf(stderr, "zentrova-one: the generated context failed during creation: %s\n", context->error().c_str());
    return kFatalStatus;
  }

  // The double dereference goes through both results to the package itself, which is moved out
  // since it is not used again.
  auto application = builder.build(std::move(**context));  // 9
  if (!application) return fatal("error while running the application: " + application.error());
  // The timer sits on GLib's default main context, so its callback runs on the thread that
  // iterates that context, and G_SOURCE_CONTINUE keeps it repeating.
  g_timeout_add_seconds(
      kReleaseAssetPagesSeconds,
      [](gpointer) -> gboolean {
        release_served_asset_pages();
        return G_SOURCE_CONTINUE;
      },
      nullptr);
  const int status = (*application)->run_loop();  // 10
  quit_services(**application);                   // stops, cancels and joins before the teardown
  return status;
}

}  // namespace app
