#pragma once
// The tray item through ayatana AppIndicator: the icon of tray_icon.hpp, the
// title "Zentrova One" and a menu with one item, "Quit". Without a tray host
// (a bare X server) the item simply stays invisible.
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Tray {
 public:
  virtual ~Tray() = default;
};

// `icon_dir`: a private directory where the icon image is written for the
// indicator host to read. `on_quit` runs on the main thread.
std::expected<std::unique_ptr<Tray>, std::string> create_tray(const std::string& id, const std::string& title,
                                                              const std::string& icon_dir,
                                                              std::function<void()> on_quit);

}  // namespace platform
