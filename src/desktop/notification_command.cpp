// "show_notification": hands the notification to the asynchronous client and
// answers when the service replied (null, or the service's own error text).
#include "desktop/desktop_commands.hpp"
#include "desktop/desktop_services.hpp"

namespace desktop {

void show_notification(AppHandle& app, const std::string& title, const std::string& body, Responder respond) {
  auto s = services(app);
  if (!s) return respond(std::unexpected(s.error()));
  if (!(*s)->notifications) return respond(std::unexpected(std::string("no notification service")));
  (*s)->notifications->notify(title, body, [respond](std::expected<void, std::string> shown) {
    respond(shown ? CommandResult(nullptr) : std::unexpected(shown.error()));
  });
}

}  // namespace desktop
