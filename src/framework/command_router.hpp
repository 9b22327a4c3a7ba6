#pragma once
// Where a call from the page goes once the bridge has it: the permission check
// first, then "plugin:<name>|<command>" to that plug-in and everything else to
// the application's invoke handler. Knows nothing of GTK or WebKit.
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app_handle.hpp"
#include "invocation.hpp"
#include "plugin.hpp"

using PermissionCheck = std::function<std::expected<CommandScopes, std::string>(
    std::string_view command, std::string_view window_label, std::string_view page_url)>;
// Answers `call` through `respond` and returns true, or returns false for a name it does not know.
using InvokeHandler = std::function<bool(AppHandle&, Invocation&, Responder)>;

class CommandRouter {
 public:
  CommandRouter(PermissionCheck check, InvokeHandler handler)
      : check_(std::move(check)), handler_(std::move(handler)) {}

  void add_plugin(Plugin* plugin) { plugins_.push_back(plugin); }

  // The permission check alone, for a call whose arguments are still on their way.
  std::expected<void, std::string> permitted(const Invocation& call) const;

  // Every call ends in exactly one answer through `respond` (now or later).
  void route(AppHandle& app, Invocation call, Responder respond) const;

 private:
  PermissionCheck check_;
  InvokeHandler handler_;
  std::vector<Plugin*> plugins_;
};
