#pragma once
// Assembles the application: plug-ins (initialised in registration order when
// the application is built), managed state, the invoke handler, the permission
// check and the set-up hook.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application.hpp"
#include "command_router.hpp"
#include "plugin.hpp"
#include "state_registry.hpp"

// Runs once on the main thread when the application is built (tray, windows).
using SetupHook = std::function<std::expected<void, std::string>(Application&)>;

class AppBuilder {
 public:
  AppBuilder();

  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  template <class T>
  AppBuilder& manage(std::shared_ptr<T> value) {
    state_->manage(std::move(value));
    return *this;
  }
  StateRegistry& state() { return *state_; }
  AppBuilder& invoke_handler(InvokeHandler handler);
  AppBuilder& permission_check(PermissionCheck check);  // default: check_command (acl.hpp)
  AppBuilder& setup(SetupHook hook);
  AppBuilder& automation(bool allowed);  // lets WebKitWebDriver drive the windows

  // Initialises the plug-ins in order, then GTK, then runs the set-up hook.
  // Errors: the plug-in's own text; "error encountered during setup hook: {}".
  std::expected<std::unique_ptr<Application>, std::string> build(PackageInfo package);

 private:
  std::unique_ptr<StateRegistry> state_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  InvokeHandler handler_;
  PermissionCheck check_;
  SetupHook setup_;
  bool automation_ = false;
};
