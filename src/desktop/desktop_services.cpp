#include "desktop/desktop_services.hpp"

#include "config/app_config.hpp"
#include "desktop/desktop_commands.hpp"
#include "platform/file_dialogs_gtk.hpp"
#include "platform/file_dialogs_scripted.hpp"
#include "platform/secret_store_libsecret.hpp"

namespace desktop {

std::expected<DesktopServices*, std::string> services(AppHandle& app) {
  if (auto* s = app.state().try_get<DesktopServices>()) return s;
  return std::unexpected(std::string("state not managed for this command"));
}

void register_services(StateRegistry& state, std::shared_ptr<NotificationService> notifications) {
  auto s = std::make_shared<DesktopServices>();
  s->secrets = make_libsecret_store();
  s->dialogs = make_dialogs_from_environment();
  if (!s->dialogs) s->dialogs = make_gtk_file_dialogs();
  s->notifications = std::move(notifications);
  state.manage(std::move(s));
}

}  // namespace desktop
