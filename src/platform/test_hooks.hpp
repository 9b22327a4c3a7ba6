#pragma once
// Whether this build obeys the settings that let automated tests stand in for
// the member and the hardware (ZENTROVA_ONE_TEST_DIALOG, ZENTROVA_ONE_CAMERA):
// development builds only; a release build ignores them.
#include "config/build_flavour.hpp"

namespace platform {

inline constexpr bool kTestHooks = config::flavour::kName == "development";

}  // namespace platform
