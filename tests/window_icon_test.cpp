/*
 * Checks the embedded window icon from its raw RGBA bytes through the window options to the
 * GdkPixbuf built from them, including the cases that must yield no pixbuf.
 */
#include "config/window_icon.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/web_window.hpp"
#include "lib/setup.hpp"

TEST(WindowIcon, IsTheDecoded32x32IconWithTransparentCornersAndAnOpaqueMark) {
  auto px = config::window_icon_rgba();
  // Fatal, because the lookups below index up to the last byte: alpha(31, 31) reads (31 * 32 + 31)
  // * 4 + 3 = 4095.
  ASSERT_EQ(px.size(), 4096u);
  auto alpha = [&](int x, int y) { return px[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 16), 255);
}

// The main window is given that icon: the pixbuf the window sets holds exactly its pixels.
TEST(WindowIcon, TheMainWindowCarriesIt) {
  auto options = app::main_window_options(4321);
  EXPECT_EQ(options.url, "http://localhost:4321");
  auto pixbuf = window_icon_pixbuf(options);
  ASSERT_TRUE(pixbuf);
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), 32);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
  // Row padding would shift later rows, so the single memcmp below needs tightly packed rows.
  ASSERT_EQ(gdk_pixbuf_get_rowstride(pixbuf.get()), 32 * 4);
  auto px = config::window_icon_rgba();
  EXPECT_EQ(std::memcmp(gdk_pixbuf_read_pixels(pixbuf.get()), px.data(), px.size()), 0);
}

TEST(WindowIcon, OptionsWithoutAWholeIconSetNone) {
  WindowOptions none;
  EXPECT_FALSE(window_icon_pixbuf(none));
  auto wrong = app::main_window_options(1);
  // A side of 16 accounts for only 16 * 16 * 4 = 1024 of the 4096 bytes.
  wrong.icon_size = 16;  // 32×32 pixels given
  EXPECT_FALSE(window_icon_pixbuf(wrong));
}
