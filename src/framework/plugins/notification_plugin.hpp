#pragma once
// The notification plug-in ("notification"): desktop notifications through
// the freedesktop notification service on the session bus.
//   notify {options: {title, body?}} (or {title, body?}) → null
//   is_permission_granted → true when a notification service answers
//   request_permission, permission_state, check_permissions → "granted" or "denied"
//   get_pending, get_active, list_channels → []
//   register_action_types, register_listener, cancel, cancel_all, remove_active,
//   remove_all_active, create_channel, delete_channel → null (nothing to do here)
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "framework/plugin.hpp"

// The one notification client of the shell: the plug-in and the shell's
// "show_notification" share it. Call it on the main thread; both answer
// through `done`, later, on the main thread, and never block it. A failed
// notify carries the service's own error text.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void available(std::function<void(bool)> done) = 0;
  virtual void notify(const std::string& title, const std::string& body,
                      std::function<void(std::expected<void, std::string>)> done) = 0;
};

// org.freedesktop.Notifications over GDBus.
std::shared_ptr<NotificationService> make_dbus_notifications(std::string app_name = "Zentrova One");

std::unique_ptr<Plugin> make_notification_plugin(
    std::shared_ptr<NotificationService> service = make_dbus_notifications());
