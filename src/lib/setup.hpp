#pragma once
#include <cstdint>
#include <string>

#include "framework/app_builder.hpp"

namespace app {

// The set-up step: the tray item with "Quit", then window "main" at
// "http://localhost:{port}". `icon_dir` is a private directory for the tray icon.
SetupHook make_setup(std::uint16_t port, std::string icon_dir);

// The main window: title, sizes and the bundle's icon.
WindowOptions main_window_options(std::uint16_t port);

}  // namespace app
