#include "config/window_icon.hpp"

#include <gtest/gtest.h>

TEST(WindowIcon, IsTheDecoded32x32IconWithTransparentCornersAndAnOpaqueMark) {
  auto px = config::window_icon_rgba();
  ASSERT_EQ(px.size(), 4096u);
  auto alpha = [&](int x, int y) { return px[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 16), 255);
}
