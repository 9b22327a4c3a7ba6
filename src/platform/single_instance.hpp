#pragma once
// Single instance on Linux: a per-user Unix socket in a private (0700)
// directory. The first copy holds a lock file and listens; a later copy
// connects, sends its launch (see single_instance_message.hpp) and waits for
// the acknowledgement. The running copy only listens to peers of its own uid.
#include <atomic>
#include <expected>
#include <string>
#include <thread>

#include "framework/plugins/single_instance_plugin.hpp"

namespace platform {

// $ZENTROVA_ONE_INSTANCE_DIR (tests), else $XDG_RUNTIME_DIR/zentrova-one,
// else /tmp/zentrova-one-<uid>.
std::string instance_dir();

// Creates `dir` (mode 0700) when missing; refuses one that is a symbolic link,
// not a directory or owned by another user, and tightens its mode to 0700.
std::expected<void, std::string> prepare_private_dir(const std::string& dir);

class SocketInstanceGuard final : public InstanceGuard {
 public:
  explicit SocketInstanceGuard(std::string dir) : dir_(std::move(dir)) {}
  ~SocketInstanceGuard() override;
  SocketInstanceGuard(const SocketInstanceGuard&) = delete;
  SocketInstanceGuard& operator=(const SocketInstanceGuard&) = delete;

  std::expected<bool, std::string> claim(const SecondLaunch& launch,
                                         std::function<void(SecondLaunch)> on_launch) override;

 private:
  std::expected<void, std::string> listen_socket();
  std::expected<void, std::string> hand_over(const SecondLaunch& launch);
  void serve(std::function<void(SecondLaunch)> on_launch);

  std::string dir_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_fds_[2] = {-1, -1};
  std::thread listener_;
};

}  // namespace platform
