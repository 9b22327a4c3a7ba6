// The web process's JavaScript engine settings: the shell's defaults reach the environment the web
// process inherits, and a value given at launch is kept.
#include "framework/javascript_engine.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One launch situation and the value both variables must have afterwards.
struct Case {
  const char* what;
  // No value means the variable is unset; an empty string means set but empty, which is a
  // different case.
  std::optional<std::string> at_launch;
  std::string expected;
};

class JavaScriptEngineDefaults : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so the variables are removed again before
    // another case runs.
    for (const auto& setting : javascript_engine::kDefaults) g_unsetenv(std::string(setting.name).c_str());
  }
};

TEST_P(JavaScriptEngineDefaults, SetWhatLaunchLeftOpen) {
  const auto& c = GetParam();
  for (const auto& setting : javascript_engine::kDefaults) {
    const std::string name(setting.name);
    // Both branches are needed: the variable may already come from the environment the test was
    // started in.
    if (c.at_launch)
      g_setenv(name.c_str(), c.at_launch->c_str(), TRUE);
    else
      g_unsetenv(name.c_str());
  }
  javascript_engine::apply_defaults();
  for (const auto& setting : javascript_engine::kDefaults) {
    const char* value = g_getenv(std::string(setting.name).c_str());
    ASSERT_NE(value, nullptr) << setting.name;
    EXPECT_EQ(value, c.expected) << c.what << ": " << setting.name;
  }
}

// The empty value must survive: being set is what counts, not having text.
INSTANTIATE_TEST_SUITE_P(Cases, JavaScriptEngineDefaults,
                         ::testing::Values(Case{"nothing at launch", std::nullopt, "10000"},
                                           Case{"the engine's own value at launch", "1000", "1000"},
                                           Case{"an empty value at launch", "", ""}));

}  // namespace
