#include <gtest/gtest.h>

#include "platform/tray_icon.hpp"

namespace platform {
namespace {

std::uint8_t alpha_at(int x, int y) { return tray_icon_rgba()[(y * kTrayIconSize + x) * 4 + 3]; }

TEST(TrayIcon, IsABlack128SquareImageWhoseAlphaCarriesTheShape) {
  const auto& px = tray_icon_rgba();
  ASSERT_EQ(px.size(), 65536u);
  for (std::size_t i = 0; i < px.size(); i += 4) ASSERT_EQ(px[i] | px[i + 1] | px[i + 2], 0) << "pixel " << i / 4;
  EXPECT_EQ(alpha_at(0, 0), 0);      // outside the disc
  EXPECT_EQ(alpha_at(64, 20), 255);  // the disc above the letter
  EXPECT_EQ(alpha_at(64, 38), 0);    // the letter's top bar is cut out
  EXPECT_EQ(alpha_at(64, 110), 255);
}

}  // namespace
}  // namespace platform
