// Interim permission check until the compiled permission tables land: only
// window "main", only pages of the local asset server, only the shell's twenty
// commands and the commands of the plug-ins built so far; no scopes.
#include <array>
#include <string_view>

#include "acl.hpp"
#include "text.hpp"

namespace {

constexpr std::array<std::string_view, 28> kAllowed = {
    "greet", "start-screen-share", "stop-screen-share", "list-cameras", "start-camera", "stop-camera",
    "get-camera-frame", "list-microphones", "start-microphone", "stop-microphone", "get-microphone-chunk",
    "get_app_info", "get_deep_link", "save_blob", "pick_file", "show_notification", "store_secure_token",
    "get_secure_token", "delete_secure_token", "download_file",
    // plug-ins
    "plugin:process|exit", "plugin:process|restart", "plugin:sql|load", "plugin:sql|execute", "plugin:sql|select",
    "plugin:sql|close", "plugin:event|listen", "plugin:event|unlisten"};

bool listed(std::string_view command) {
  for (auto c : kAllowed)
    if (c == command) return true;
  return false;
}

}  // namespace

std::expected<CommandScopes, std::string> check_command(std::string_view command, std::string_view window_label,
                                                        std::string_view page_url) {
  bool local = page_url.starts_with("http://localhost:") || page_url.starts_with("http://127.0.0.1:");
  if (window_label != "main" || !local || !listed(command))
    return std::unexpected(concat("Command ", command, " not allowed by ACL"));
  return CommandScopes{};
}
