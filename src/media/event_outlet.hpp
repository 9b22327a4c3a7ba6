#pragma once
// How a capture worker sends its events: through an outlet the application can
// close. A worker that overstays the bounded wait of a stop (or of Quit) then
// sends nothing, instead of reaching an application that is being torn down.
#include <mutex>
#include <string_view>

#include "framework/app_handle.hpp"

namespace media {

class EventOutlet {
 public:
  // Sends through `app` from now on, unless the outlet is closed.
  void attach(AppHandle* app) {
    std::lock_guard lock(mutex_);
    if (!closed_) app_ = app;
  }
  // For good: nothing is sent after this returns.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    app_ = nullptr;
  }
  // False when closed (the event is dropped).
  bool emit(std::string_view event, Json payload) {
    std::lock_guard lock(mutex_);
    if (!app_) return false;
    app_->emit(event, std::move(payload));
    return true;
  }

 private:
  std::mutex mutex_;
  AppHandle* app_ = nullptr;
  bool closed_ = false;
};

}  // namespace media
