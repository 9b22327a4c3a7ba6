// The screen capture against real X servers (Xvfb): painted colours arrive in
// the frames, the frame size follows the screen size, and a display that goes
// away ends the worker with its line. Skipped without an X server or Xvfb.
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <gtest/gtest.h>

#include "support/service_missing.hpp"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "media/base64.hpp"
#include "media/frame_text.hpp"
#include "screen_share/screen_share_commands.hpp"
#include "screen_share/screen_share_state.hpp"
#include "support/fake_app_handle.hpp"
#include "support/xvfb_server.hpp"

namespace screen_share {
namespace {

// Undoes the frame text in two steps and gives nullopt if either the base64 or the JPEG cannot be
// decoded. The view passed to the decoder points into the local string, which lives until the
// function returns.
std::optional<media::RgbImage> decode_frame(const Json& payload) {
  const auto text = payload.get<std::string>();
  auto jpeg = media::base64_decode(std::string_view(text).substr(media::kFrameTextPrefix.size()));
  if (!jpeg) return std::nullopt;
  auto image = media::decode_jpeg_to_rgb(*jpeg);
  if (!image) return std::nullopt;
  return std::move(*image);
}

// Stops the capture and waits (bounded) for its worker, which uses the app handle until it ends.
void stop_and_join(ScreenShareState& state) {
  // The shared finish object is copied out under the lock, and the lock is released at the end of
  // the if statement. The stop and the wait therefore run without it, and the object stays usable
  // even if the stop drops the worker from its slot. With no worker, or a poisoned lock, there is
  // nothing to wait for.
  std::shared_ptr<media::WorkerThread::Finish> finish;
  if (auto slot = state.worker.lock(); slot && (*slot)->has_value()) finish = (**slot)->finish();
  EXPECT_EQ(stop_screen_share(state)->dump(), "null");
  if (finish) {
    EXPECT_TRUE(finish->wait_for(std::chrono::seconds(5)));
  }
}

bool has_xvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TEST(ScreenX11, PaintedColoursArriveInTheFramesThroughSharedMemoryAndPlainRequests) {
  // A display of its own: windows of other tests on the shared display would cover the paint.
  if (!has_xvfb()) SERVICE_MISSING() << "no Xvfb";
  // The screen is 1280 wide, so frames are not scaled and a screen position is the same position
  // in the picture.
  Xvfb server(1280, 720);
  ASSERT_TRUE(server.running());
  // The scope must be in place before the connection below, because xcb_connect with a null name
  // takes the display from the environment.
  DisplayScope scope(server.display());
  // Held open so that the server never resets (and forgets the paint) between clients.
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> keeper(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  // xcb_connect returns a connection object even when it fails, so the failure has to be asked
  // for, and the object still needs its disconnect.
  if (xcb_connection_has_error(keeper.get())) SERVICE_MISSING() << "no X server";
  // Both ways of fetching pixels run the same checks, each with a fresh handle and state.
  for (bool shared : {true, false}) {
    FakeAppHandle app;
    ScreenShareState state(platform::make_x11_screen_library({.shared_memory = shared}));
    ASSERT_TRUE(start_screen_share(app, state));
    for (std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x808080u, 0xFFFFFFu}) {
      ASSERT_TRUE(paint_root(keeper.get(), colour));
      app.clear_events();
      ASSERT_TRUE(app.wait_for("screen-frame", 2));
      // The first frame after the clear may have been captured before the paint and emitted only
      // now. The second was captured after it, so that one is checked.
      auto image = decode_frame(app.events("screen-frame")[1].payload);
      ASSERT_TRUE(image);
      for (auto [x, y] :
           {std::pair{0u, 0u}, {image->width / 4, image->height / 4}, {image->width - 1, image->height - 1}}) {
        // Pixels are stored row by row, three bytes each. The last pixel of the last row is among
        // the points, so a wrong row length would show there.
        const std::uint8_t* p = &image->pixels[(std::size_t(y) * image->width + x) * 3];
        // The colour is taken apart as 0xRRGGBB, and 6 steps of difference are allowed for JPEG
        // loss.
        EXPECT_NEAR(p[0], (colour >> 16) & 0xFF, 6) << std::hex << colour << " shm " << shared;
        EXPECT_NEAR(p[1], (colour >> 8) & 0xFF, 6) << std::hex << colour << " shm " << shared;
        EXPECT_NEAR(p[2], colour & 0xFF, 6) << std::hex << colour << " shm " << shared;
      }
    }
    // The worker emits through the handle, which is destroyed at the end of this iteration, so it
    // has to be finished first.
    stop_and_join(state);
  }
}

TEST(ScreenX11, ThePointerIsDrawnIntoThePicture) {
  if (!has_xvfb()) SERVICE_MISSING() << "no Xvfb";
  Xvfb server(1280, 720);
  ASSERT_TRUE(server.running());
  DisplayScope scope(server.display());
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> keeper(c, &xcb_disconnect);
  ASSERT_FALSE(xcb_connection_has_error(c));
  ASSERT_TRUE(paint_root(c, 0x0000FF));
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  // With no source window and the root as destination, the pointer moves to the absolute position
  // (200, 300).
  xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, 200, 300);
  // Asking for a reply sends the queued requests and waits until the server has handled them, so
  // the pointer is in place before the capture starts. The reply belongs to the caller and is
  // freed at once.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  FakeAppHandle app;
  ScreenShareState state(platform::make_x11_screen_library());
  ASSERT_TRUE(start_screen_share(app, state));
  ASSERT_TRUE(app.wait_for("screen-frame", 1));
  auto image = decode_frame(app.events("screen-frame")[0].payload);
  // The worker is joined before the picture is asserted, because a failing ASSERT leaves the test
  // immediately.
  stop_and_join(state);
  ASSERT_TRUE(image);
  // Counts the pixels in a 24x24 block that are clearly not the painted blue: a dark one fails on
  // its blue value, a light one on its red. The block must lie inside the picture, as nothing here
  // checks the bounds.
  auto off_blue = [&](std::uint32_t x0, std::uint32_t y0) {
    int count = 0;
    for (std::uint32_t y = y0; y < y0 + 24; ++y)
      for (std::uint32_t x = x0; x < x0 + 24; ++x) {
        const std::uint8_t* p = &image->pixels[(std::size_t(y) * image->width + x) * 3];
        count += p[2] < 128 || p[0] > 128;
      }
    return count;
  };
  EXPECT_GT(off_blue(190, 290), 10);  // the pointer's shape around (200, 300)
  EXPECT_EQ(off_blue(600, 100), 0);   // plain background elsewhere
}

TEST(ScreenX11, FrameSizeFollowsTheScreenSize) {
  if (!has_xvfb()) SERVICE_MISSING() << "no Xvfb";
  struct Case {
    std::uint32_t w, h, frame_w, frame_h;
  };
  // 2560x1440 is halved to 1280x720, while 1024x768 and 800x1280 are not wider than 1280 and keep
  // their size.
  for (const auto& c : {Case{1920, 1080, 1280, 720}, Case{1366, 768, 1280, 718}, Case{1024, 768, 1024, 768},
                        Case{800, 1280, 800, 1280}, Case{2560, 1440, 1280, 720}}) {
    Xvfb server(c.w, c.h);
    ASSERT_TRUE(server.running());
    DisplayScope scope(server.display());
    FakeAppHandle app;
    ScreenShareState state(platform::make_x11_screen_library());
    auto started = start_screen_share(app, state);
    ASSERT_TRUE(started) << started.error() << " " << c.w << "x" << c.h;
    ASSERT_TRUE(app.wait_for("screen-frame", 1)) << c.w << "x" << c.h;
    auto image = decode_frame(app.events("screen-frame")[0].payload);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.frame_w) << c.w << "x" << c.h;
    EXPECT_EQ(image->height, c.frame_h) << c.w << "x" << c.h;
    // This stop deliberately does not wait, so the start that follows meets a worker that may
    // still be running.
    stop_screen_share(state);
    auto restarted = start_screen_share(app, state);  // the next start waits for the stopped worker
    ASSERT_TRUE(restarted) << restarted.error();
    stop_and_join(state);
  }
}

TEST(ScreenX11, ADisplayThatGoesAwayEndsTheWorkerWithItsLine) {
  if (!has_xvfb()) SERVICE_MISSING() << "no Xvfb";
  Xvfb server(640, 480);
  ASSERT_TRUE(server.running());
  DisplayScope scope(server.display());
  FakeAppHandle app;
  ScreenShareState state(platform::make_x11_screen_library());
  ASSERT_TRUE(start_screen_share(app, state));
  ASSERT_TRUE(app.wait_for("screen-frame", 1));
  // Capturing begins while the server is still up, so the line written on losing it cannot be
  // missed.
  testing::internal::CaptureStderr();
  server.stop();
  {
    // The inner block gives the lock back before the start at the end, which takes the same lock.
    auto slot = state.worker.lock();
    ASSERT_TRUE((**slot)->finish()->wait_for(std::chrono::seconds(5)));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Screen capture frame error: the connection to the X server was lost\n");
  EXPECT_EQ(stop_screen_share(state)->dump(), "null");
  // The display name is still set but no server answers to it, so a new start reports the platform
  // as unsupported.
  EXPECT_EQ(start_screen_share(app, state).error(), "Screen capture is not supported on this platform");
}

}  // namespace
}  // namespace screen_share
