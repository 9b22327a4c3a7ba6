#include "lib/setup.hpp"

#include "config/app_config.hpp"
#include "config/window_icon.hpp"
#include "framework/text.hpp"
#include "lib/quit.hpp"
#include "platform/tray.hpp"

namespace app {

SetupHook make_setup(std::uint16_t port, std::string icon_dir) {
  return [port, icon_dir](Application& application) -> std::expected<void, std::string> {
    // Tray: lives as long as the application (kept as managed state).
    auto tray = platform::create_tray(std::string(config::kProductSlug), std::string(config::kProductName), icon_dir,
                                      [&application] { application.exit(0); });
    if (!tray) return std::unexpected(tray.error());
    application.state().manage(std::shared_ptr<platform::Tray>(std::move(*tray)));
    // Quit (the tray's or the page's) first lets go of any open file dialog.
    application.on_exit([&application] { begin_quit(application); });

    // Deep links need nothing of ours here: the plug-in keeps the current link
    // and second launches deliver theirs (second_launch.cpp).

    if (auto window = application.create_window(main_window_options(port)); !window)
      return std::unexpected(window.error());
    return {};
  };
}

WindowOptions main_window_options(std::uint16_t port) {
  WindowOptions main;
  main.label = "main";
  main.url = concat("http://localhost:", port);
  main.title = std::string(config::kProductName);
  main.width = 1200, main.height = 800;
  main.min_width = 800, main.min_height = 600;
  main.maximized = true;
  main.icon_rgba = config::window_icon_rgba();
  main.icon_size = config::kWindowIconSize;
  return main;
}

}  // namespace app
