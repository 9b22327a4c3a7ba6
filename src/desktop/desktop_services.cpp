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

Downloads::Ticket::Ticket(Downloads& owner) : owner_(owner), stop_(g_cancellable_new()) {
  std::lock_guard lock(owner_.mutex_);
  if (owner_.quitting_) g_cancellable_cancel(stop_);
  owner_.running_.insert(stop_);
}

Downloads::Ticket::~Ticket() {
  {
    std::lock_guard lock(owner_.mutex_);
    owner_.running_.erase(stop_);
  }
  g_object_unref(stop_);
}

void Downloads::cancel_all() {
  std::lock_guard lock(mutex_);
  quitting_ = true;
  for (auto* stop : running_) g_cancellable_cancel(stop);
}

bool Downloads::quitting() {
  std::lock_guard lock(mutex_);
  return quitting_;
}

std::size_t Downloads::running() {
  std::lock_guard lock(mutex_);
  return running_.size();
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
