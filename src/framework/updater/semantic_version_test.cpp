#include "framework/updater/semantic_version.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(SemanticVersion, ParsesOnlyWellFormedVersions) {
  const std::pair<const char*, bool> table[] = {
      {"1.3.9", true},
      {"0.0.0", true},
      {"1.4.0-rc.1", true},
      {"1.4.0-rc.1+build.7", true},
      {"1.4.0+exp.sha.5114f85", true},
      {"1.3", false},
      {"1.3.9.1", false},
      {"01.3.9", false},
      {"1.3.x", false},
      {"1.3.9-", false},
      {"1.3.9-rc..1", false},
      {"1.3.9-01", false},
      {"", false},
      {" 1.3.9", false},
      {"1.3.9-rc_1", false},
      {"99999999999999999999.0.0", false},
  };
  for (const auto& [text, ok] : table) EXPECT_EQ(parse_semantic_version(text).has_value(), ok) << text;
}

TEST(SemanticVersion, OrdersByPrecedence) {
  // Each row: a < b.
  const std::pair<const char*, const char*> ascending[] = {
      {"1.3.9", "1.3.10"},
      {"1.3.9", "1.4.0"},
      {"1.9.9", "2.0.0"},
      {"1.4.0-rc.1", "1.4.0"},
      {"1.4.0-alpha", "1.4.0-alpha.1"},
      {"1.4.0-alpha.1", "1.4.0-alpha.beta"},
      {"1.4.0-alpha.beta", "1.4.0-beta"},
      {"1.4.0-beta.2", "1.4.0-beta.11"},
      {"1.4.0-beta.11", "1.4.0-rc.1"},
      {"1.3.9", "1.4.0-rc.1"},
  };
  for (const auto& [a, b] : ascending) {
    auto x = parse_semantic_version(a), y = parse_semantic_version(b);
    ASSERT_TRUE(x && y) << a << " " << b;
    EXPECT_TRUE(compare_versions(*x, *y) < 0) << a << " < " << b;
    EXPECT_TRUE(compare_versions(*y, *x) > 0) << b << " > " << a;
  }
  EXPECT_TRUE(compare_versions(*parse_semantic_version("1.3.9+a"), *parse_semantic_version("1.3.9+b")) == 0);
}

}  // namespace
