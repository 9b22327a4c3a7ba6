// Interim permission check until the compiled permission tables land: only
// window "main", only pages of the local asset server, no scopes.
#include "acl.hpp"

#include "text.hpp"

std::expected<CommandScopes, std::string> check_command(std::string_view command, std::string_view window_label,
                                                        std::string_view page_url) {
  bool local = page_url.starts_with("http://localhost:") || page_url.starts_with("http://127.0.0.1:");
  if (window_label != "main" || !local) return std::unexpected(concat("Command ", command, " not allowed by ACL"));
  return CommandScopes{};
}
