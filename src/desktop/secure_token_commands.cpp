// "store_secure_token", "get_secure_token", "delete_secure_token".
#include "desktop/desktop_commands.hpp"
#include "desktop/desktop_services.hpp"
#include "desktop/token_store.hpp"

namespace desktop {

// Answers null on success; a token already stored at the same service and account is replaced.
CommandResult store_secure_token(AppHandle& app, const std::string& service, const std::string& account,
                                 const std::string& token) {
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  auto stored = store_token(*(*s)->secrets, service, account, token);
  if (!stored) return std::unexpected(stored.error());
  return nullptr;
}

CommandResult get_secure_token(AppHandle& app, const std::string& service, const std::string& account) {
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  auto token = read_token(*(*s)->secrets, service, account);
  if (!token) return std::unexpected(token.error());
  // No item at the address is a normal answer, null, and stays distinct from a store that could
  // not be read.
  if (!*token) return nullptr;
  return Json(std::move(**token));
}

CommandResult delete_secure_token(AppHandle& app, const std::string& service, const std::string& account) {
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  // The result is that of removing the main item: deleting a token that is not there is an error,
  // while trouble removing its pieces is not reported.
  auto removed = delete_token(*(*s)->secrets, service, account);
  if (!removed) return std::unexpected(removed.error());
  return nullptr;
}

}  // namespace desktop
