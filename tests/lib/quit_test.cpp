// Quit in the middle of a capture and of a download: every worker is stopped
// and joined, no event goes out afterwards, and the download ends at once with
// its temporary file removed, however long its server would have kept it.
#include "lib/quit.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "desktop/desktop_commands.hpp"
#include "desktop/http_stream.hpp"
#include "desktop/fake_app_handle.hpp"
#include "desktop/test_http_server.hpp"
#include "media/camera_state.hpp"
#include "media/media_commands.hpp"

namespace {

namespace fs = std::filesystem;

class QuitTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zo-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    server_.route("/endless", [this](int fd) {
      TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 1 << 30));
      TestHttpServer::send_all(fd, std::string(100000, 'x'));
      sent_ = true;
      while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
  }
  void TearDown() override {
    done_ = true;
    fs::remove_all(dir_);
  }

  std::atomic<bool> done_{false}, sent_{false};
  TestHttpServer server_;
  fs::path dir_;
};

TEST_F(QuitTest, CancelsARunningDownloadAndLeavesNoFileBehind) {
  FakeAppHandle app;
  auto target = dir_ / "chosen.bin";
  use_services(app, std::make_shared<MemorySecretStore>(),
               std::make_shared<ScriptedFileDialogs>(std::vector<std::string>{target.string()}));
  Invocation call;
  call.command = "download_file";
  call.payload = Json{{"url", server_.url("/endless")}, {"fileName", "big.bin"}};
  std::promise<CommandResult> answer;
  auto got = answer.get_future();
  std::thread worker([&] {
    desktop::download_file(app, std::move(call), Responder([&](CommandResult r) { answer.set_value(std::move(r)); }));
  });
  for (int i = 0; i < 500 && !sent_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(sent_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the body is being written
  app::quit_services(app);
  // A guard against a hung test, not a timing check: the server would stall for ever.
  const bool answered = got.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  done_ = true;
  worker.join();
  ASSERT_TRUE(answered);
  auto result = got.get();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), desktop::kDownloadCancelled);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(QuitTest, StopsAndJoinsTheCameraWorkerAndNothingIsEmittedAfterwards) {
  FakeAppHandle app;
  auto camera = std::make_shared<media::CameraState>(platform::make_synthetic_camera_library("width=64,height=48"));
  app.state().manage(camera);
  ASSERT_TRUE(media::start_camera(app, *camera, 0));
  ASSERT_TRUE(app.wait_for("camera-frame", 2));
  std::shared_ptr<media::WorkerThread::Finish> finish;
  {
    auto slot = camera->worker.lock();
    ASSERT_TRUE(slot);
    ASSERT_TRUE((*slot)->has_value());
    finish = (**slot)->finish();
  }
  app::quit_services(app);
  EXPECT_TRUE(finish->done());  // joined within the bounded wait
  {
    auto slot = camera->worker.lock();
    EXPECT_FALSE((*slot)->has_value());
  }
  const auto seen = app.count("camera-frame");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(app.count("camera-frame"), seen);
  // A worker that overstayed its wait could not reach the application either.
  EXPECT_FALSE(camera->outlet->emit("camera-frame", Json("late")));
  camera->outlet->attach(&app);  // not even when a start raced with Quit
  EXPECT_FALSE(camera->outlet->emit("camera-frame", Json("late")));
  EXPECT_EQ(app.count("camera-frame"), seen);
}

TEST_F(QuitTest, DownloadsStartedAfterQuitAreCancelledAtOnce) {
  desktop::Downloads downloads;
  desktop::Downloads::Ticket before(downloads);
  EXPECT_FALSE(g_cancellable_is_cancelled(before.stop()));
  downloads.cancel_all();
  EXPECT_TRUE(g_cancellable_is_cancelled(before.stop()));
  desktop::Downloads::Ticket after(downloads);
  EXPECT_TRUE(g_cancellable_is_cancelled(after.stop()));
  EXPECT_EQ(downloads.running(), 2u);
}

}  // namespace
