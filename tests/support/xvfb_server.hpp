#pragma once
// X servers for tests and benchmarks: an Xvfb of one's own, painting the root
// window, and pointing DISPLAY elsewhere for a scope.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>
#include <string>

extern char** environ;

// Fills the root window with one colour (0xRRGGBB) through an open connection
// (libXau's connection set-up is not thread-safe: tests connect before any
// capture runs and paint through that connection).
inline bool paint_root(xcb_connection_t* c, std::uint32_t colour) {
  if (!c || xcb_connection_has_error(c)) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXEL, &colour);
  xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip: the paint is done
  return true;
}

// An Xvfb of its own on a display number it picks itself (-displayfd, so
// tests running side by side never collide); stopped when destroyed.
class Xvfb {
 public:
  Xvfb(std::uint32_t width, std::uint32_t height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",           "-displayfd", fd.c_str(), "-screen",  "0",
                          geometry.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) stop();
    display_ = ":" + number;
  }
  ~Xvfb() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Points DISPLAY elsewhere for one scope.
class DisplayScope {
 public:
  explicit DisplayScope(const std::string& display) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    setenv("DISPLAY", display.c_str(), 1);
  }
  ~DisplayScope() {
    if (old_)
      setenv("DISPLAY", old_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

 private:
  std::optional<std::string> old_;
};

// Sets a picture with detail everywhere as the root background of DISPLAY:
// gradients with scattered high-contrast blocks, like windows full of text.
// The connection is handed back so the caller can keep the server from resetting.
inline xcb_connection_t* paint_root_pattern() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return nullptr;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const std::uint16_t w = screen->width_in_pixels, h = screen->height_in_pixels;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, w, h);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  const std::uint16_t rows = 32;
  std::vector<std::uint32_t> strip(std::size_t(w) * rows);
  std::uint32_t seed = 12345;
  for (std::uint16_t y0 = 0; y0 < h; y0 += rows) {
    const std::uint16_t n = std::min<std::uint16_t>(rows, h - y0);
    for (std::uint16_t y = 0; y < n; ++y)
      for (std::uint16_t x = 0; x < w; ++x) {
        const std::uint32_t yy = y0 + y;
        std::uint32_t px = ((x * 255 / w) << 16) | ((yy * 255 / h) << 8) | ((x + yy) & 0xFF);
        if (((x / 8) * 31 + (yy / 12) * 17) % 7 == 0) {
          seed = seed * 1103515245 + 12345;
          px = (seed >> 8) & 0x1 ? 0x000000 : 0xFFFFFF;
        }
        strip[std::size_t(y) * w + x] = px;
      }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, w, n, 0, static_cast<std::int16_t>(y0), 0,
                  screen->root_depth, std::uint32_t(w) * n * 4, reinterpret_cast<const std::uint8_t*>(strip.data()));
  }
  xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return c;
}
