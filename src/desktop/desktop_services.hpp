#pragma once
// The platform back-ends the desktop commands use, held in managed state.
// The start-up registers the real ones (register_services); tests register fakes.
#include <expected>
#include <memory>
#include <string>

#include "framework/app_handle.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/secret_store.hpp"

namespace desktop {

struct DesktopServices {
  std::shared_ptr<SecretStore> secrets;
  std::shared_ptr<FileDialogs> dialogs;
  // The same asynchronous client as the notification plug-in's.
  std::shared_ptr<NotificationService> notifications;
};

// The registered services, or the dispatcher's text for missing state.
std::expected<DesktopServices*, std::string> services(AppHandle& app);

}  // namespace desktop
