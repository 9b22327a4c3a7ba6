#pragma once
// The platform back-ends the desktop commands use, held in managed state.
// The start-up registers the real ones (register_services); tests register fakes.
#include <gio/gio.h>

#include <expected>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "framework/app_handle.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/secret_store.hpp"

namespace desktop {

// The downloads in progress, so that Quit can cancel them (each then removes
// its temporary file and answers "Download cancelled").
class Downloads {
 public:
  // A stop for one download, held while it runs; already raised once Quit began.
  class Ticket {
   public:
    explicit Ticket(Downloads& owner);
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    GCancellable* stop() const { return stop_; }

   private:
    Downloads& owner_;
    GCancellable* stop_;
  };

  // Raises every running download's stop, and those of downloads started later.
  void cancel_all();
  std::size_t running();
  bool quitting();

 private:
  std::mutex mutex_;
  std::set<GCancellable*> running_;
  bool quitting_ = false;
};

struct DesktopServices {
  std::shared_ptr<SecretStore> secrets;
  std::shared_ptr<FileDialogs> dialogs;
  // The same asynchronous client as the notification plug-in's.
  std::shared_ptr<NotificationService> notifications;
  std::shared_ptr<Downloads> downloads = std::make_shared<Downloads>();
};

// The registered services, or the dispatcher's text for missing state.
std::expected<DesktopServices*, std::string> services(AppHandle& app);

}  // namespace desktop
