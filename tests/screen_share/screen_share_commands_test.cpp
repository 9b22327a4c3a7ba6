// The screen commands and worker with a fake capture library: permission
// outcomes, worker lines, frame layouts, starts and stops.
#include <gtest/gtest.h>

#include "media/base64.hpp"
#include "media/frame_text.hpp"
#include "screen_share/screen_share_commands.hpp"
#include "screen_share/screen_share_state.hpp"
#include "support/fake_app_handle.hpp"
#include "support/fake_screen_library.hpp"

namespace screen_share {
namespace {

// The fixture's members are destroyed in reverse order, so the state goes first and the app handle
// last. The worker started through the state emits through that handle, which is why the handle
// has to outlive it.
struct ScreenShareCommands : testing::Test {
  FakeAppHandle app;
  std::shared_ptr<FakeScreenLibrary> library = std::make_shared<FakeScreenLibrary>();
  ScreenShareState state{library};

  // The order matters with a paced library. The stop only raises a flag, and a worker that is
  // waiting for a frame does not look at it. Ending the captures wakes that worker, and the
  // bounded wait then confirms that no capture leaks into the next test.
  void TearDown() override {
    stop_screen_share(state);
    library->end_captures();
    EXPECT_TRUE(library->wait_no_live_capture());
  }
  // Waits (bounded) for the current worker to end by itself.
  bool worker_ended() {
    // The first dereference reaches the lock guard, the second the optional worker inside it. The
    // guard is held during the whole wait, so this only suits a worker that can end without the
    // slot. With no worker stored the answer is false at once.
    auto slot = state.worker.lock();
    return (*slot)->has_value() && (**slot)->finish()->wait_for(std::chrono::seconds(5));
  }
};

TEST_F(ScreenShareCommands, StartAnswersEveryPermissionOutcome) {
  const std::string denied =
      "Screen capture permission was denied. Please enable it in System Settings > Privacy & Security > Screen "
      "Recording.";
  struct Case {
    // Answers to the permission check in the order they are given: {false, true} is a check that
    // fails before the request and passes after it.
    std::deque<bool> preflight;
    bool request;
    bool request_throws;
    FakeAppHandle::MainMode mode;
    std::string error;  // empty: success
    // How often the request reaches the library. It stays 0 when the first check already passes,
    // and also when the main-thread task that would make the request is dropped or refused.
    int requests;
  };
  using Mode = FakeAppHandle::MainMode;
  // A dropped task and a throwing request end in the same error text, so only the request count, 0
  // against 1, tells those two rows apart. A request answered with true is not enough by itself:
  // the fourth row still fails because the second check says false.
  const Case cases[] = {
      {{true}, true, false, Mode::inline_run, "", 0},
      {{false, true}, true, false, Mode::inline_run, "", 1},
      {{false}, false, false, Mode::inline_run, denied, 1},
      {{false, false}, true, false, Mode::inline_run, "Screen capture permission was not granted.", 1},
      {{false}, true, false, Mode::drop, "Screen capture permission request was cancelled", 0},
      {{false}, true, true, Mode::inline_run, "Screen capture permission request was cancelled", 1},
      {{false},
       true,
       false,
       Mode::refuse,
       "Failed to request screen capture permission: runtime error: failed to send message to the webview",
       0},
  };
  for (const auto& c : cases) {
    auto lib = std::make_shared<FakeScreenLibrary>();
    lib->preflight_answers = c.preflight;
    lib->request_answer = c.request;
    lib->request_throws = c.request_throws;
    app.main_mode = c.mode;
    // Each row gets its own library and state, so counts and workers do not carry over. Only the
    // app handle is shared, and its mode must be set before the start that uses it.
    ScreenShareState s{lib};
    auto answer = start_screen_share(app, s);
    EXPECT_EQ(answer ? "" : answer.error(), c.error);
    EXPECT_EQ(lib->request_calls, c.requests) << c.error;
    // The stop answers null in the failing rows too, where no worker was ever started.
    EXPECT_EQ(stop_screen_share(s)->dump(), "null");
    lib->end_captures();
    EXPECT_TRUE(lib->wait_no_live_capture());
  }
}

TEST_F(ScreenShareCommands, AFailingStartStillStopsTheRunningCapture) {
  ASSERT_TRUE(start_screen_share(app, state));
  // Waiting for a frame proves that the first capture is live. Without it, the later check for no
  // live capture could pass because none had begun.
  ASSERT_TRUE(app.wait_for("screen-frame", 1));
  library->is_supported = false;
  EXPECT_EQ(start_screen_share(app, state).error(), "Screen capture is not supported on this platform");
  EXPECT_TRUE(library->wait_no_live_capture());
  // The flag raised for the old worker stays up, since the failed start has no new worker to lower
  // it for.
  EXPECT_TRUE(state.stop_requested.raised());
}

TEST_F(ScreenShareCommands, TwoStartsLeaveExactlyOneCapture) {
  library->paced = true;
  ASSERT_TRUE(start_screen_share(app, state));
  // A start waits for the worker it replaces, and that worker may be blocked on a paced frame.
  // Releasing one beforehand keeps the second start from waiting on a frame that nobody would
  // deliver.
  library->release_frames(1);  // lets the first worker see its stop
  ASSERT_TRUE(start_screen_share(app, state));
  library->release_frames(3);
  ASSERT_TRUE(app.wait_for("screen-frame", 3));
  // This is the peak over the whole test, so even a short overlap of the two workers would show,
  // which a count taken now would miss.
  EXPECT_EQ(library->max_live_captures(), 1);
}

TEST_F(ScreenShareCommands, StopAnswersAtOnceAndTheWorkerEndsAfterTheFrameItAwaits) {
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stop_screen_share(state)->dump(), "null");  // nothing runs yet
  library->paced = true;
  ASSERT_TRUE(start_screen_share(app, state));
  // The worker must already be waiting for its frame before the stop. Otherwise it could see the
  // flag earlier and emit nothing, and the count of one below would not hold.
  ASSERT_TRUE(library->wait_worker_waiting());
  EXPECT_EQ(stop_screen_share(state)->dump(), "null");
  EXPECT_EQ(library->live_captures(), 1);  // still waiting for its frame
  // Five frames are on offer but one is used: the worker emits the frame it was waiting for, then
  // sees the flag and leaves the other four.
  library->release_frames(5);
  EXPECT_TRUE(library->wait_no_live_capture());
  EXPECT_EQ(app.count("screen-frame"), 1u);  // the awaited frame still goes out, then the worker ends
}

TEST_F(ScreenShareCommands, EveryLayoutButOthersBecomesAJpegFrame) {
  using L = platform::ScreenPixelLayout;
  // The first entry spells out the pair type and the bare braces after it take the same type. The
  // number is the count of events expected from three released frames.
  for (auto [layout, frames] : {std::pair{L::rgb, 3u}, {L::bgra, 3u}, {L::bgrx, 3u}, {L::other, 0u}}) {
    auto lib = std::make_shared<FakeScreenLibrary>();
    lib->layout = layout;
    lib->paced = true;
    ScreenShareState s{lib};
    app.clear_events();
    ASSERT_TRUE(start_screen_share(app, s));
    lib->release_frames(3);
    // With no event expected there is nothing to wait for. In that case the end of the capture
    // below is what marks the worker as done before the count is read.
    if (frames) {
      ASSERT_TRUE(app.wait_for("screen-frame", frames));
    }
    lib->end_captures();
    EXPECT_TRUE(lib->wait_no_live_capture());
    EXPECT_EQ(app.count("screen-frame"), frames);
    EXPECT_EQ(s.latest_frame->lock_even_if_poisoned()->has_value(), frames > 0);  // the newest frame is kept
    for (const auto& e : app.events("screen-frame")) {
      const auto text = e.payload.get<std::string>();
      // The payload is undone in reverse: cut the prefix, decode the base64, then decode the JPEG
      // back to pixels.
      auto image = media::decode_jpeg_to_rgb(*media::base64_decode(text.substr(media::kFrameTextPrefix.size())));
      ASSERT_TRUE(image);
      EXPECT_EQ(image->width, 64u);
      EXPECT_EQ(image->height, 32u);
      // JPEG is lossy, so the value is compared within 3 steps, 125 to 131 for 0x80.
      EXPECT_NEAR(image->pixels[0], 0x80, 3);
    }
    stop_screen_share(s);
    EXPECT_FALSE(s.latest_frame->lock_even_if_poisoned()->has_value());  // and dropped by a stop
  }
}

TEST_F(ScreenShareCommands, WorkerFailuresAreLinesOnStandardError) {
  struct Case {
    std::function<void(FakeScreenLibrary&)> setup;
    std::string line;
  };
  const Case cases[] = {
      {[](FakeScreenLibrary& l) { l.build_error = platform::ScreenBuildError::not_supported; },
       "Screen capture is not supported\n"},
      {[](FakeScreenLibrary& l) { l.build_error = platform::ScreenBuildError::permission_missing; },
       "Screen capture permission not granted\n"},
      {[](FakeScreenLibrary& l) { l.end_captures(); }, "Screen capture frame error: the capture has ended\n"},
  };
  for (const auto& c : cases) {
    auto lib = std::make_shared<FakeScreenLibrary>();
    c.setup(*lib);
    ScreenShareState s{lib};
    app.clear_events();
    // Capturing begins before the start because the worker may write its line as soon as it runs.
    testing::internal::CaptureStderr();
    ASSERT_EQ(start_screen_share(app, s)->dump(), "null");  // success comes before the worker knows
    auto slot = s.worker.lock();
    // The captured text is read only after the worker has finished, so its line is complete. The
    // whole output is compared, and an extra line would fail the test as well.
    ASSERT_TRUE((**slot)->finish()->wait_for(std::chrono::seconds(5)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(app.count("screen-frame"), 0u);
    EXPECT_FALSE(s.stop_requested.raised());  // a worker ending by itself changes nothing
  }
}

TEST_F(ScreenShareCommands, AFailedEmitIsALineAndCaptureGoesOn) {
  library->paced = true;
  app.fail_emits(true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(start_screen_share(app, state));
  library->release_frames(2);
  // Frames already released are still delivered before the end is reported, hence two emit
  // failures followed by one capture error.
  library->end_captures();
  ASSERT_TRUE(worker_ended());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to emit screen frame: the page is gone\nFailed to emit screen frame: the page is gone\n"
            "Screen capture frame error: the capture has ended\n");
}

TEST_F(ScreenShareCommands, APoisonedWorkerLockFailsOnlyTheStartsLastStep) {
  // The guard is destroyed while the exception unwinds, and that is what poisons the lock. The
  // catch keeps the exception inside the thread, since one that escaped would terminate the
  // process.
  std::thread([&] {
    try {
      auto held = state.worker.lock();
      throw 1;
    } catch (...) {
    }
  }).join();
  EXPECT_EQ(stop_screen_share(state)->dump(), "null");
  // The start reaches the lock only to store its worker, after launching it, so it reports an
  // error although a capture is running.
  EXPECT_EQ(start_screen_share(app, state).error(), "poisoned lock: another task failed inside");
  EXPECT_TRUE(app.wait_for("screen-frame", 1));  // the new worker runs, unjoined ...
  stop_screen_share(state);                      // ... until the next stop raises its flag
  EXPECT_TRUE(library->wait_no_live_capture());
}

TEST(ScreenFrames, SizeClassFollowsTheDisplayMode) {
  struct Case {
    platform::DisplayMode mode;
    std::uint32_t w, h;
  };
  // Widths above 1280 shrink to 1280 and the height follows, rounded down to an even number: 768 *
  // 1280 / 1366 is 719.6 and becomes 718. Smaller widths stay as they are, and 800x1280 shows that
  // height alone causes no scaling.
  for (const auto& c :
       {Case{{1920, 1080, 1920}, 1280, 720}, Case{{1440, 900, 2880}, 1280, 800}, Case{{1366, 768, 1366}, 1280, 718},
        Case{{1024, 768, 1024}, 1024, 768}, Case{{800, 1280, 800}, 800, 1280}, Case{{1281, 721, 1281}, 1280, 720}}) {
    auto size = platform::capture_size_720p(c.mode);
    EXPECT_EQ(size.width, c.w) << c.mode.width_points << "x" << c.mode.height_points;
    EXPECT_EQ(size.height, c.h) << c.mode.width_points << "x" << c.mode.height_points;
  }
}

TEST(ScreenFrames, EncoderNeedsTheWholeBuffer) {
  // A 4x4 RGB picture needs 4 * 4 * 3 = 48 bytes, so 47 is one short.
  EXPECT_FALSE(encode_rgb_to_jpeg(std::vector<std::uint8_t>(47), 4, 4));
  auto jpeg = encode_rgb_to_jpeg(std::vector<std::uint8_t>(48), 4, 4);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  // In 32-bit arithmetic this size would wrap to 1 * 3 = 3 bytes, and the 48 given would look like
  // enough.
  EXPECT_FALSE(encode_rgb_to_jpeg(std::vector<std::uint8_t>(48), 0xFFFFFFFFu, 0xFFFFFFFFu));  // overflows: too short
  // The buffer is complete here, so only the width can be refused: JPEG stores each side in 16
  // bits, at most 65535.
  EXPECT_FALSE(encode_rgb_to_jpeg(std::vector<std::uint8_t>(3 * 70000), 70000, 1));           // past JPEG's limit
}

TEST(ScreenFrames, BgraBecomesRgbAndEncodesLikeIt) {
  const std::vector<std::uint8_t> bgra = {10, 20, 30, 40, 50, 60, 70, 80};
  // The first and third bytes of each pixel swap places and the fourth is dropped: 10, 20, 30, 40
  // becomes 30, 20, 10.
  EXPECT_EQ(bgra_to_rgb(bgra), (std::vector<std::uint8_t>{30, 20, 10, 70, 60, 50}));
  std::vector<std::uint8_t> picture(16 * 16 * 4);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  // Equal bytes mean that the direct path and the converting path agree on channel order and on
  // quality.
  EXPECT_EQ(media::encode_jpeg(picture, 16, 16, media::PixelLayout::bgrx, kScreenJpegQuality),
            encode_rgb_to_jpeg(bgra_to_rgb(picture), 16, 16));
}

TEST(ScreenFrames, FrameTextPadsLikeBase64) {
  // Base64 turns 3 bytes into 4 characters. Four bytes leave one over, which needs two padding
  // signs, and five leave two over, which needs one.
  for (auto [n, pad] : {std::pair{3u, 0u}, {4u, 2u}, {5u, 1u}}) {
    const std::string text = media::frame_text(std::vector<std::uint8_t>(n, 0xFF));
    EXPECT_EQ(text.rfind("data:image/jpeg;base64,", 0), 0u);
    EXPECT_EQ(text.size() - text.find_last_not_of('=') - 1, pad);
  }
}

}  // namespace
}  // namespace screen_share
