// "show_notification".
#include "desktop/desktop_commands.hpp"
#include "desktop/desktop_services.hpp"

namespace desktop {

CommandResult show_notification(AppHandle& app, const std::string& title, const std::string& body) {
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  auto shown = (*s)->notifier->notify(title, body);
  if (!shown) return std::unexpected(shown.error());
  return nullptr;
}

}  // namespace desktop
