// The camera commands and worker with the synthetic camera: permission
// outcomes, listing, frames in every source format, scripted faults, and the
// state each command leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "media/base64.hpp"
#include "media/camera_state.hpp"
#include "media/frame_text.hpp"
#include "media/media_commands.hpp"
#include "support/fake_app_handle.hpp"

namespace media {
namespace {

// Decodes a frame text and checks the four bars (red, green, blue, white).
void expect_bars(const std::string& text, std::uint32_t width, std::uint32_t height) {
  // rfind with start position 0 can match only at the very beginning, so 0 means the text starts
  // with the prefix and npos means it does not.
  ASSERT_EQ(text.rfind(kFrameTextPrefix, 0), 0u);
  auto jpeg = base64_decode(std::string_view(text).substr(kFrameTextPrefix.size()));
  ASSERT_TRUE(jpeg);
  auto image = decode_jpeg_to_rgb(*jpeg);
  ASSERT_TRUE(image) << image.error();
  ASSERT_EQ(image->width, width);
  ASSERT_EQ(image->height, height);
  const int want[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int bar = 0; bar < 4; ++bar) {
    // Samples the middle of each bar: for a width of 320 the columns are 40, 120, 200 and 280, and
    // for a height of 240 the row is 120. The middle stays clear of the edges, where JPEG blends
    // neighbouring colours.
    const std::size_t x = width * (2 * bar + 1) / 8, y = height / 2;
    const std::uint8_t* p = &image->pixels[(y * width + x) * 3];
    // JPEG is lossy, so a channel may be off by up to 12; that is still far too little to take one
    // bar for another.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[bar][c], 12) << "bar " << bar << " channel " << c;
  }
}

struct CameraCommands : testing::Test {
  FakeAppHandle app;
  std::unique_ptr<CameraState> state;

  void use(const std::string& script) {
    // Replaces the whole state, so tests that loop over scripts stop the camera before they come
    // back here.
    state = std::make_unique<CameraState>(platform::make_synthetic_camera_library(script));
  }
  void SetUp() override { use(""); }
  // The answer is dropped because stopping may rightly fail: the poisoned lock test leaves a state
  // whose stop answers an error.
  void TearDown() override { (void)stop_camera(*state); }
  // Waits (bounded) for the worker to end by itself.
  bool worker_ended() {
    // The slot stays locked during the wait, so this succeeds only if the worker can finish
    // without taking that lock. With no worker in the slot the answer is false at once.
    auto slot = state->worker.lock();
    return (*slot)->has_value() && (**slot)->finish()->wait_for(std::chrono::seconds(5));
  }
};

TEST_F(CameraCommands, ListAnswersEveryPermissionOutcome) {
  const std::pair<std::string, std::string> cases[] = {
      {"access=denied", "Camera access was denied. Please enable it in System Settings > Privacy & Security > Camera."},
      {"access=2", "Camera access was denied. Please enable it in System Settings > Privacy & Security > Camera."},
      {"access=cancelled", "Camera permission request was cancelled"},
  };
  for (const auto& [script, text] : cases) {
    auto answer = list_cameras(app, *platform::make_synthetic_camera_library(script));
    ASSERT_FALSE(answer) << script;
    EXPECT_EQ(answer.error(), text);
  }
  auto granted = list_cameras(app, *platform::make_synthetic_camera_library("cameras=2"));
  ASSERT_TRUE(granted);
  EXPECT_EQ(granted->dump(), R"([{"id":"0","name":"Synthetic Camera 0","isDefault":false},)"
                             R"({"id":"1","name":"Synthetic Camera 1","isDefault":false}])");
  EXPECT_EQ(list_cameras(app, *platform::make_synthetic_camera_library("cameras=0"))->dump(), "[]");
}

TEST_F(CameraCommands, ListReportsAMainThreadThatTakesNoTasks) {
  auto library = platform::make_synthetic_camera_library("");
  app.main_mode = FakeAppHandle::MainMode::refuse;
  EXPECT_EQ(list_cameras(app, *library).error(), "runtime error: failed to send message to the webview");
  // Here the task is lost instead of refused. The caller must notice that no answer can come any
  // more and give the same text as a cancelled request, not wait for ever.
  app.main_mode = FakeAppHandle::MainMode::drop;
  EXPECT_EQ(list_cameras(app, *library).error(), "Camera permission request was cancelled");
}

TEST_F(CameraCommands, ListFromAnotherThreadWaitsForTheMainThreadToRunTheRequest) {
  auto library = platform::make_synthetic_camera_library("");
  // The test thread plays the main thread here. The listing has to run on another thread, since it
  // waits until run_queued() below has carried out its request.
  app.main_mode = FakeAppHandle::MainMode::queue;
  CommandResult answer;
  std::thread caller([&] { answer = list_cameras(app, *library); });
  while (app.run_queued() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The join comes before the read of answer; it makes the other thread's write visible without a
  // lock.
  caller.join();
  EXPECT_TRUE(answer);
}

TEST_F(CameraCommands, FramesOfEverySourceFormatBecomeJpegFrameTexts) {
  for (const std::string format : {"mjpeg", "yuyv", "nv12", "rgb", "bgr"}) {
    use("width=320,height=240,format=" + format);
    // Without this, events[0] below would still be the first format's frame, and the later formats
    // would be checked against that one.
    app.clear_events();
    ASSERT_TRUE(start_camera(app, *state, 0));
    ASSERT_TRUE(app.wait_for("camera-frame", 2)) << format;
    expect_bars(app.events("camera-frame")[0].payload.get<std::string>(), 320, 240);
    auto stored = get_camera_frame(*state);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored, get_camera_frame(*state));  // reading does not consume
    expect_bars(stored->get<std::string>(), 320, 240);
    ASSERT_TRUE(stop_camera(*state));
    // Stopping also discards the stored frame, so a page cannot fetch an old picture from a camera
    // that is off.
    EXPECT_EQ(get_camera_frame(*state).error(), "No camera frame available");
  }
}

TEST_F(CameraCommands, NoFrameBeforeTheFirstOneOrOnAFreshState) {
  EXPECT_EQ(get_camera_frame(*state).error(), "No camera frame available");
  // Stopping with no worker is not an error, and neither is stopping twice.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stop_camera(*state)->dump(), "null");
  EXPECT_TRUE(state->stop_requested.raised());
}

TEST_F(CameraCommands, ScriptedFaultsWriteTheirLinesAndLeaveTheStateUsable) {
  struct Case {
    std::string script;
    std::uint32_t index;
    std::string line;
    bool frames;
  };
  const Case cases[] = {
      {"fail_open=1", 0, "Failed to create camera: synthetic camera: the device cannot be opened\n", false},
      {"fail_stream=1", 0, "Failed to open camera stream: synthetic camera: the stream cannot be opened\n", false},
      {"fail_read_after=3", 0, "Failed to capture camera frame: synthetic camera: the device was lost\n", true},
      {"cameras=1", 5, "Failed to create camera: no camera at index 5\n", false},
  };
  for (const auto& c : cases) {
    use(c.script);
    app.clear_events();
    // Capturing starts before the worker does and is read only after the worker has ended;
    // otherwise its line could be missed or cut short.
    testing::internal::CaptureStderr();
    // The start answers null even when the device cannot be opened. Opening happens in the worker,
    // so the failure shows up as a line on stderr and not in the command's answer.
    ASSERT_EQ(start_camera(app, *state, c.index)->dump(), "null");
    ASSERT_TRUE(worker_ended());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(app.count("camera-frame") > 0, c.frames) << c.script;
    EXPECT_EQ(get_camera_frame(*state).has_value(), c.frames);  // the last frame stays until a stop
    // A worker that ends through a fault leaves the stop flag down; the flag tells of a requested
    // stop, not of a finished worker.
    EXPECT_FALSE(state->stop_requested.raised());
    EXPECT_TRUE(stop_camera(*state));
    EXPECT_EQ(get_camera_frame(*state).error(), "No camera frame available");
  }
}

TEST_F(CameraCommands, CorruptAndShortFramesAreSkippedWithADecodeLine) {
  // The first frame is the bad one, and the scripted read failure then ends the worker by itself,
  // so worker_ended() has something to wait for.
  for (const std::string script : {"corrupt_at=0,fail_read_after=3", "short_at=0,fail_read_after=3,format=yuyv"}) {
    use(script);
    app.clear_events();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(start_camera(app, *state, 0));
    ASSERT_TRUE(worker_ended());
    const std::string lines = testing::internal::GetCapturedStderr();
    // The order matters: the decode line must come first, and the capture line after it proves
    // that the worker went on reading past the bad frame.
    EXPECT_EQ(lines.rfind("Failed to decode camera frame: ", 0), 0u) << lines;
    EXPECT_NE(lines.find("Failed to capture camera frame: "), std::string::npos);
    EXPECT_GE(app.count("camera-frame"), 1u);  // the frame after the bad one is not held back
    ASSERT_TRUE(stop_camera(*state));
  }
}

TEST_F(CameraCommands, ASecondStartLeavesOneWorkerAndNoFrameOfTheFirst) {
  use("cameras=2,fps=60");
  ASSERT_TRUE(start_camera(app, *state, 0));
  ASSERT_TRUE(app.wait_for("camera-frame", 1));
  // There is no stop in between: the second start itself has to retire the first worker and clear
  // its frame.
  ASSERT_TRUE(start_camera(app, *state, 1));
  EXPECT_EQ(get_camera_frame(*state).error(), "No camera frame available");
  // The guard is released when the test body ends, before TearDown stops the camera.
  auto slot = state->worker.lock();
  EXPECT_TRUE((*slot)->has_value());
  EXPECT_FALSE((**slot)->finish()->done());
}

TEST_F(CameraCommands, EmittedFramesAreAtLeastTheIntervalApart) {
  // At this rate frames come 5 ms apart, so letting one in thirteen through means roughly 65 ms
  // between emitted frames.
  use("fps=200");
  ASSERT_TRUE(start_camera(app, *state, 0));
  ASSERT_TRUE(app.wait_for("camera-frame", 3));
  ASSERT_TRUE(stop_camera(*state));
  // 200 frames a second arrive; the pacing lets through about one in thirteen.
  EXPECT_LT(app.count("camera-frame"), 40u);
}

TEST_F(CameraCommands, AFailedEmitStillStoresTheFrame) {
  use("fail_read_after=2");
  app.fail_emits(true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(start_camera(app, *state, 0));
  ASSERT_TRUE(worker_ended());
  // Compares only the beginning, because the scripted read failure adds its own line later.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Failed to emit camera frame: the page is gone\n", 0), 0u);
  EXPECT_TRUE(get_camera_frame(*state));
}

TEST_F(CameraCommands, APoisonedFrameLockAnswersTheLockText) {
  // The exception leaves the scope of the guard, so the lock is released during unwinding, and
  // that is what poisons it. The catch keeps the exception from leaving the thread function, which
  // would end the process.
  std::thread([&] {
    try {
      auto held = state->latest_frame->lock();
      throw 1;
    } catch (...) {
    }
  }).join();
  const std::string text = "poisoned lock: another task failed inside";
  EXPECT_EQ(get_camera_frame(*state).error(), text);
  EXPECT_EQ(start_camera(app, *state, 0).error(), text);
  // The start raises the flag and then gives up at the poisoned lock, before it would lower the
  // flag for a new worker.
  EXPECT_TRUE(state->stop_requested.raised());  // no new worker
  EXPECT_EQ(stop_camera(*state).error(), text);
}

TEST(CameraDecode, RefusesMalformedRawFramesAndUsesOnlyTheFirstPixels) {
  using platform::CameraFrame;
  using platform::CameraPixelFormat;
  // Two yuyv pixels share one group of four bytes, so five bytes leave a broken group at the end.
  EXPECT_FALSE(decode_camera_frame(CameraFrame{2, 1, CameraPixelFormat::yuyv, {1, 2, 3, 4, 5}}));
  // Nine bytes is exactly 3 * 2 * 3 / 2, so the length fits and the odd width is what gets this
  // frame refused.
  EXPECT_FALSE(decode_camera_frame(CameraFrame{3, 2, CameraPixelFormat::nv12, std::vector<std::uint8_t>(9)}));
  // 4 x 2 in nv12 needs 8 bytes of brightness and 4 of colour; 11 is one short. The rgb frame
  // below also needs 12 and has 11.
  EXPECT_FALSE(decode_camera_frame(CameraFrame{4, 2, CameraPixelFormat::nv12, std::vector<std::uint8_t>(11)}));
  EXPECT_FALSE(decode_camera_frame(CameraFrame{2, 2, CameraPixelFormat::rgb, std::vector<std::uint8_t>(11)}));
  // One pixel is expected and two are supplied. The surplus is no reason to refuse, and the first
  // pixel comes out with its channels reversed.
  auto bgr = decode_camera_frame(CameraFrame{1, 1, CameraPixelFormat::bgr, {1, 2, 3, 9, 9, 9}});
  ASSERT_TRUE(bgr);
  EXPECT_EQ(std::vector<std::uint8_t>(bgr->pixels.begin(), bgr->pixels.begin() + 3),
            (std::vector<std::uint8_t>{3, 2, 1}));
  auto gray = decode_camera_frame(CameraFrame{1, 1, CameraPixelFormat::gray, {7}});
  EXPECT_EQ(gray->pixels, (std::vector<std::uint8_t>{7, 7, 7}));
  // The bytes are Y0, U, Y1, V. Colour 128 is neutral, and brightness runs from 16 to 235, so 235
  // becomes full white and 16 full black.
  auto yuyv = decode_camera_frame(CameraFrame{2, 1, CameraPixelFormat::yuyv, {235, 128, 16, 128}});
  EXPECT_EQ(yuyv->pixels, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0}));
}

TEST(CameraBackend, TheSettingChoosesTheSyntheticCamera) {
  setenv("ZENTROVA_ONE_CAMERA", "synthetic:cameras=3", 1);
  auto synthetic = platform::make_camera_library_from_environment()->list();
  // Cleared before the first assertion, which may leave the test early; the setting would
  // otherwise leak into later tests of the same process.
  unsetenv("ZENTROVA_ONE_CAMERA");
  ASSERT_TRUE(synthetic);
  EXPECT_EQ(synthetic->size(), 3u);
  EXPECT_TRUE(platform::make_camera_library_from_environment()->list());  // V4L2: maybe empty, never an error
}

TEST(CameraBackend, ABuildWithoutTestHooksIgnoresTheSetting) {
  // A synthetic camera that fails to open: the real library instead lists what is plugged in.
  setenv("ZENTROVA_ONE_CAMERA", "synthetic:cameras=5", 1);
  // Both calls see the same environment, so the argument alone accounts for the different lists.
  auto with_hooks = platform::make_camera_library_from_environment(true)->list();
  auto without = platform::make_camera_library_from_environment(false)->list();
  unsetenv("ZENTROVA_ONE_CAMERA");
  ASSERT_TRUE(with_hooks);
  EXPECT_EQ(with_hooks->size(), 5u);
  ASSERT_TRUE(without);
  EXPECT_NE(without->size(), 5u);  // this machine has no five cameras
}

TEST(CameraV4l2, ListsAndOpensTheFirstCameraWhenOneIsPresent) {
  if (!std::filesystem::exists("/dev/video0")) GTEST_SKIP() << "needs a real camera (no /dev/video*)";
  auto library = platform::make_v4l2_camera_library();
  auto cameras = library->list();
  ASSERT_TRUE(cameras);
  // A second check is needed because a video node can exist without being a device that captures.
  if (cameras->empty()) GTEST_SKIP() << "needs a real camera (no capture device among /dev/video*)";
  FakeAppHandle app;
  CameraState state(library);
  ASSERT_TRUE(start_camera(app, state, 0));
  EXPECT_TRUE(app.wait_for("camera-frame", 1));
  EXPECT_TRUE(stop_camera(state));
}

}  // namespace
}  // namespace media
