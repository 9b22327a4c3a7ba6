/*
 * Claims the role of running copy while plug-ins initialise, and ends the process when another
 * copy holds it already. In the running copy, later launches travel from the guard through the
 * main-thread queue to the callback. No page command is served.
 */
#include "single_instance_plugin.hpp"

#include <cstdlib>

namespace {

class SingleInstancePlugin final : public Plugin {
 public:
  SingleInstancePlugin(std::unique_ptr<InstanceGuard> guard, SecondLaunch self, SecondLaunchCallback callback)
      : guard_(std::move(guard)), self_(std::move(self)), callback_(std::move(callback)) {}

  std::string_view name() const override { return "single-instance"; }

  std::expected<void, std::string> initialize(AppHandle& app) override {
    auto callback = callback_;
    // The guard may report a launch on any thread, so the handler only posts it; the callback
    // itself then runs on the main thread.
    auto running = guard_->claim(self_, [&app, callback](SecondLaunch launch) {
      app.post_to_main([&app, callback, launch = std::move(launch)] { callback(app, launch); });
    });
    // A failed claim is an error, not taken as "no other copy".
    if (!running) return std::unexpected(running.error());
    if (!*running) std::exit(0);  // the running copy has our arguments; this copy opens nothing
    return {};
  }

  bool invoke(AppHandle&, std::string_view, Invocation&, const CommandScopes&, Responder) override { return false; }

 private:
  std::unique_ptr<InstanceGuard> guard_;
  SecondLaunch self_;
  SecondLaunchCallback callback_;
};

}  // namespace

std::unique_ptr<Plugin> make_single_instance_plugin(std::unique_ptr<InstanceGuard> guard, SecondLaunch self,
                                                    SecondLaunchCallback callback) {
  return std::make_unique<SingleInstancePlugin>(std::move(guard), std::move(self), std::move(callback));
}
