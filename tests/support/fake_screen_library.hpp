/*
 * Plays the part of the system's screen capture service, with its answers scripted by the test.
 * The test sets the public fields, then build() hands out captures whose next_frame() asks the
 * library whether a frame may be returned. The library keeps counts of live captures and waiting
 * workers, which tests wait on through one mutex and condition variable. Captures keep a plain
 * pointer to the library, so it must outlive them.
 */
#pragma once
// A screen capture library for tests: scripted support and permission
// answers, and a capture that hands out solid frames when the test releases them.
#include <condition_variable>
#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/screen_capture.hpp"

class FakeScreenLibrary : public platform::ScreenLibrary {
 public:
  bool is_supported = true;
  std::deque<bool> preflight_answers;  // consumed in order; the last one repeats
  bool request_answer = true;
  bool request_throws = false;
  std::optional<platform::ScreenBuildError> build_error;
  platform::ScreenPixelLayout layout = platform::ScreenPixelLayout::bgrx;
  std::uint32_t width = 64, height = 32;
  bool paced = false;  // when true, each frame waits for release_frames()

  int request_calls = 0;
  int builds = 0;

  bool supported() override { return is_supported; }
  bool preflight_access() override {
    if (preflight_answers.empty()) return true;
    const bool answer = preflight_answers.front();
    // Answers of {false, true} give false once and true from then on; an empty queue gives true.
    if (preflight_answers.size() > 1) preflight_answers.pop_front();
    return answer;
  }
  bool request_access() override {
    ++request_calls;
    if (request_throws) throw std::runtime_error("the request failed");
    return request_answer;
  }

  class Capture : public platform::ScreenCapture {
   public:
    explicit Capture(FakeScreenLibrary* lib) : lib_(lib) {
      const std::size_t px = lib->layout == platform::ScreenPixelLayout::rgb ? 3 : 4;
      // Sized once, 64 x 32 x 4 = 8192 bytes by default. next_frame() reads width, height and
      // layout afresh, so they must not change while a capture lives.
      pixels_.assign(std::size_t(lib->width) * lib->height * px, 0x80);
    }
    ~Capture() override { lib_->capture_ended(); }
    void start() override {}
    void stop() override {}
    std::expected<platform::ScreenFrame, std::string> next_frame() override {
      if (!lib_->take_frame()) return std::unexpected(std::string("the capture has ended"));
      return platform::ScreenFrame{lib_->width, lib_->height, lib_->layout, pixels_};
    }

   private:
    FakeScreenLibrary* lib_;
    std::vector<std::uint8_t> pixels_;
  };

  std::expected<std::unique_ptr<platform::ScreenCapture>, platform::ScreenBuildError> build(
      const platform::ScreenCaptureConfig&) override {
    std::lock_guard lock(mutex_);
    // Counted before the error check, so failed attempts are included; live_ counts only
    // successful builds.
    ++builds;
    if (build_error) return std::unexpected(*build_error);
    ++live_;
    // Keeps the peak: replacing a capture after destroying it leaves 1, while two that overlap
    // record 2.
    max_live_ = std::max(max_live_, live_);
    return std::make_unique<Capture>(this);
  }

  void release_frames(int n) {
    {
      std::lock_guard lock(mutex_);
      released_ += n;
    }
    changed_.notify_all();
  }
  // Makes every waiting and later wait fail, as a capture whose source closed.
  void end_captures() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }
  // Waits (bounded) until a worker waits for its next frame.
  bool wait_worker_waiting(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return waiting_ > 0; });
  }
  int max_live_captures() {
    std::lock_guard lock(mutex_);
    return max_live_;
  }
  int live_captures() {
    std::lock_guard lock(mutex_);
    return live_;
  }
  bool wait_no_live_capture(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return live_ == 0; });
  }

 private:
  bool take_frame() {
    if (!paced) {
      // Sleeps before locking, so the 5 ms pause does not hold up the test's own calls.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::lock_guard lock(mutex_);
      return !ended_;
    }
    std::unique_lock lock(mutex_);
    ++waiting_;
    // Wakes wait_worker_waiting(). Only paced captures get here, so without pacing that wait runs
    // into its limit.
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_ > 0 || ended_; });
    --waiting_;
    // With two frames released and then an end, two calls succeed and the third fails. A 10 s
    // timeout with nothing released also returns false, which next_frame() reports as an ended
    // capture.
    if (released_ == 0) return false;  // frames released before the end still come
    --released_;
    return true;
  }
  void capture_ended() {
    {
      std::lock_guard lock(mutex_);
      --live_;
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int released_ = 0;
  int live_ = 0;
  int max_live_ = 0;
  int waiting_ = 0;
  bool ended_ = false;
};
