#pragma once
// The single-instance guard ("single-instance"), first plug-in of the chain:
// when another copy runs already, this launch hands it its arguments and ends
// before anything else starts; otherwise later launches reach the callback.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/plugin.hpp"

struct SecondLaunch {
  std::vector<std::string> argv;  // program path first
  std::string cwd;
};

// How copies find each other (a per-user socket on Linux; a fake in tests).
class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  // True: this process is the running copy, and `on_launch` runs (on any
  // thread) for every later launch. False: `launch` went to the running copy.
  virtual std::expected<bool, std::string> claim(const SecondLaunch& launch,
                                                 std::function<void(SecondLaunch)> on_launch) = 0;
};

// Runs on the main thread in the running copy.
using SecondLaunchCallback = std::function<void(AppHandle&, const SecondLaunch&)>;

std::unique_ptr<Plugin> make_single_instance_plugin(std::unique_ptr<InstanceGuard> guard, SecondLaunch self,
                                                    SecondLaunchCallback callback);
