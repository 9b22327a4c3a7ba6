// Placeholder bodies for the desktop services that are not built yet.
#include "desktop/desktop_commands.hpp"

namespace desktop {
namespace {
CommandResult unavailable() { return std::unexpected(std::string("This desktop service is not built yet")); }
}  // namespace

CommandResult store_secure_token(AppHandle&, const std::string&, const std::string&, const std::string&) {
  return unavailable();
}
CommandResult get_secure_token(AppHandle&, const std::string&, const std::string&) { return unavailable(); }
CommandResult delete_secure_token(AppHandle&, const std::string&, const std::string&) { return unavailable(); }
CommandResult save_blob(AppHandle&, const Invocation& call) {
  if (!call.has_raw_body()) return std::unexpected(std::string("expected a raw body"));
  return unavailable();
}
CommandResult pick_file(AppHandle&) { return unavailable(); }
CommandResult show_notification(AppHandle&, const std::string&, const std::string&) { return unavailable(); }
void download_file(AppHandle&, Invocation, Responder respond) { respond(unavailable()); }

}  // namespace desktop

namespace desktop {
void register_services(StateRegistry&) {}
}  // namespace desktop
