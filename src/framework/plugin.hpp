#pragma once
// A plug-in: initialised in registration order when the app is built, may
// inject a script at document start, and answers "plugin:<name>|<command>".
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app_handle.hpp"
#include "invocation.hpp"

// The scope values the permission check found for one call (allow and deny
// lists of JSON values such as {"url": "https://*"}), command and global merged.
struct CommandScopes {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Called once, in registration order, when the application is built.
  virtual std::expected<void, std::string> initialize(AppHandle&) { return {}; }
  // Script injected into every page at document start (may be empty).
  virtual std::string init_script() const { return {}; }
  // Handles `command` (the part after "plugin:<name>|"). Returns false when the
  // plug-in has no such command; otherwise answers through `respond`, now or later.
  virtual bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes& scopes,
                      Responder respond) = 0;
  // The page of window `window_label` went away (a new page loads, or the window
  // closed): what the plug-in holds for it may be freed. Main thread.
  virtual void page_unloaded(AppHandle&, std::string_view /*window_label*/) {}
};
