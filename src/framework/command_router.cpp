/*
 * Checks a call's permission, then hands it to a plug-in or to the application's handler. A
 * refusal, an unknown name and a standard exception each become an error answer to the page.
 */
#include "command_router.hpp"

#include <exception>

#include "text.hpp"

namespace {

std::string not_found(std::string_view command) { return concat("Command ", command, " not found"); }

}  // namespace

std::expected<void, std::string> CommandRouter::permitted(const Invocation& call) const {
  auto scopes = check_(call.command, call.window_label, call.page_url);
  if (!scopes) return std::unexpected(scopes.error());
  return {};
}

void CommandRouter::route(AppHandle& app, Invocation call, Responder respond) const {
  auto scopes = check_(call.command, call.window_label, call.page_url);
  if (!scopes) return respond(std::unexpected(scopes.error()));

  // Copied because handlers get the call by mutable reference and may move from it, while the
  // views below and the error texts still need the name.
  const std::string name = call.command;
  try {
    if (std::string_view rest = name; rest.starts_with("plugin:")) {
      rest.remove_prefix(7);
      auto bar = rest.find('|');
      // "plugin:echo|say" gives plug-in "echo" and command "say"; without a bar, no plug-in is
      // asked.
      if (bar != std::string_view::npos) {
        auto plugin_name = rest.substr(0, bar);
        auto command = rest.substr(bar + 1);
        for (auto* plugin : plugins_) {
          if (plugin->name() != plugin_name) continue;
          if (plugin->invoke(app, command, call, *scopes, respond)) return;
          // The first plug-in with this name decides; later ones are not tried.
          break;
        }
      }
      return respond(std::unexpected(not_found(name)));
    }
    if (!handler_ || !handler_(app, call, respond)) respond(std::unexpected(not_found(name)));
  } catch (const std::exception&) {
    // A body that throws must not take the window down; the page gets one plain text.
    respond(std::unexpected(concat("Command ", name, " failed")));
  }
}
