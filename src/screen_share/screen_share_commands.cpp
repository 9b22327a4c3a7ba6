// Placeholder bodies until native capture lands.
#include "screen_share/screen_share_commands.hpp"

namespace screen_share {

struct ScreenShareState {};

std::shared_ptr<ScreenShareState> make_screen_share_state() { return std::make_shared<ScreenShareState>(); }

CommandResult start_screen_share(AppHandle&, ScreenShareState&) {
  return std::unexpected(std::string("Screen capture is not supported on this platform"));
}
CommandResult stop_screen_share(ScreenShareState&) { return Json(nullptr); }

}  // namespace screen_share
