#pragma once
// Tests on real services (display, session bus, keyring, sound server) skip
// when the service is missing on a developer's machine. The test harness
// (scripts/harness.sh) starts every one of them and sets
// ZO_REQUIRE_SERVICES=1; under it the same absence fails the test, so a broken
// harness can never pass as a run of skips.
//   if (!have_display()) SERVICE_MISSING() << "no display";
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace zo_test {

inline bool services_required() {
  const char* v = std::getenv("ZO_REQUIRE_SERVICES");
  return v && std::string_view(v) == "1";
}

}  // namespace zo_test

#define SERVICE_MISSING()                                                                                              \
  return GTEST_MESSAGE_(                                                                                               \
      ::zo_test::services_required() ? "Failure: a service the test harness starts is missing (ZO_REQUIRE_SERVICES=1)" \
                                     : "Skipped",                                                                      \
      ::zo_test::services_required() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip)
