#pragma once
// The stop flag of a capture state. Each start hands its worker a fresh flag,
// so a worker that overstayed the bounded wait of a stop can never be started
// again by the next start lowering the flag: its own flag stays raised.
#include <atomic>
#include <memory>
#include <mutex>

namespace media {

using StopFlag = std::shared_ptr<std::atomic<bool>>;

class StopSwitch {
 public:
  StopSwitch() : flag_(std::make_shared<std::atomic<bool>>(true)) {}
  // Asks the current worker (if any) to end.
  void raise() {
    std::lock_guard lock(mutex_);
    flag_->store(true);
  }
  // A lowered flag for a new worker, which becomes the state's flag.
  StopFlag lower_for_new_worker() {
    std::lock_guard lock(mutex_);
    flag_ = std::make_shared<std::atomic<bool>>(false);
    return flag_;
  }
  bool raised() const {
    std::lock_guard lock(mutex_);
    return flag_->load();
  }

 private:
  mutable std::mutex mutex_;
  StopFlag flag_;
};

}  // namespace media
