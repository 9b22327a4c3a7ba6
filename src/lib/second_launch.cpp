/*
 * Handles a later launch inside the running copy: raises the main window if there is one, then
 * stores and announces the launch's links.
 */
#include "lib/second_launch.hpp"

#include "config/app_config.hpp"
#include "framework/plugins/deep_link_plugin.hpp"
#include "framework/text.hpp"

namespace app {

void on_second_launch(AppHandle& app, const SecondLaunch& launch) {
  if (auto* main = app.window("main")) {
    main->unminimize();
    main->show();
    main->focus();
  }
  auto links = keep_links(launch.argv, concat(config::kDeepLinkScheme, "://"));
  if (links.empty()) return;
  // Replaced before the event goes out, so a listener that then asks for the current link gets the
  // new ones.
  if (auto* current = app.state().try_get<DeepLinkState>()) current->replace(links);
  app.emit("deep-link://new-url", Json(links));  // the texts exactly as received
}

}  // namespace app
