// Placeholder body for the deep-link command until its own file lands.
#include "desktop/desktop_commands.hpp"

namespace desktop {
CommandResult get_deep_link(AppHandle&) { return Json::array(); }
}  // namespace desktop
