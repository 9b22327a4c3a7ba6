/*
 * Scripts a machine's audio input, so a test can drive device listing, configuration queries and
 * streams step by step. The host makes devices from specs, a device builds streams, and a stream
 * registers with the host when play() succeeds. Samples and errors then go from the test through
 * the host to that stream's callbacks. One mutex guards the playing stream and the gate. Devices
 * and streams hold a plain pointer to the host, so it must outlive them.
 */
#pragma once
// An audio host for tests: devices with chosen names and configurations, and
// streams that the test feeds by hand (deliver) or breaks (fail_stream).
#include <condition_variable>
#include <mutex>

#include "platform/microphone_host.hpp"

class FakeAudioHost : public platform::AudioHost {
 public:
  // Storing std::unexpected in name or configs makes that query fail. build_error refuses the
  // stream itself, while play_error lets the build succeed and fails the later play().
  struct DeviceSpec {
    std::expected<std::string, std::string> name = std::string("Fake Microphone");
    std::expected<std::vector<platform::InputConfigRange>, std::string> configs =
        std::vector<platform::InputConfigRange>{{platform::SampleFormat::f32, 1, 8000, 48000}};
    std::optional<std::string> build_error;
    std::optional<std::string> play_error;
  };

  class Stream : public platform::InputStream {
   public:
    Stream(FakeAudioHost* host, platform::SampleCallback s, platform::StreamErrorCallback e,
           std::optional<std::string> play_error)
        : host_(host), on_samples(std::move(s)), on_error(std::move(e)), play_error_(std::move(play_error)) {}
    // Takes the host's mutex before the callbacks are destroyed, so a delivery in progress on
    // another thread finishes first.
    ~Stream() override { host_->stream_gone(this); }
    std::expected<void, std::string> play() override {
      if (play_error_) return std::unexpected(*play_error_);
      host_->stream_playing(this);
      return {};
    }
    FakeAudioHost* host_;
    platform::SampleCallback on_samples;
    platform::StreamErrorCallback on_error;
    std::optional<std::string> play_error_;
  };

  class Device : public platform::AudioDevice {
   public:
    Device(FakeAudioHost* host, DeviceSpec spec) : host_(host), spec_(std::move(spec)) {}
    std::expected<std::string, std::string> name() const override { return spec_.name; }
    std::expected<std::vector<platform::InputConfigRange>, std::string> supported_input_configs() const override {
      host_->pass_gate();
      return spec_.configs;
    }
    std::expected<std::unique_ptr<platform::InputStream>, std::string> build_input_stream(
        platform::StreamConfig config, platform::SampleCallback s, platform::StreamErrorCallback e) override {
      if (spec_.build_error) return std::unexpected(*spec_.build_error);
      // Set only past the build_error check, so a refused build leaves the earlier value.
      host_->last_config = config;
      return std::make_unique<Stream>(host_, std::move(s), std::move(e), spec_.play_error);
    }
    FakeAudioHost* host_;
    DeviceSpec spec_;
  };

  std::vector<DeviceSpec> devices;
  std::optional<DeviceSpec> default_device;
  std::optional<std::string> list_error;
  platform::StreamConfig last_config;

  std::expected<std::vector<std::shared_ptr<platform::AudioDevice>>, std::string> input_devices() override {
    if (list_error) return std::unexpected(*list_error);
    std::vector<std::shared_ptr<platform::AudioDevice>> out;
    // Each device gets its own copy of the spec, so later edits to the list reach only devices
    // fetched afterwards.
    for (const auto& d : devices) out.push_back(std::make_shared<Device>(this, d));
    return out;
  }
  std::shared_ptr<platform::AudioDevice> default_input_device() override {
    return default_device ? std::make_shared<Device>(this, *default_device) : nullptr;
  }
  std::string tag() const override { return "FAKEAUDIO"; }

  // Hands samples to the playing stream, as the audio thread would. False when none plays.
  bool deliver(std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    if (!playing_) return false;
    // Runs with the mutex held, so the callback must not destroy the stream or call a host method
    // that locks: std::mutex is not recursive.
    playing_->on_samples(samples);
    return true;
  }
  bool report_error(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (!playing_) return false;
    playing_->on_error(text);
    return true;
  }
  // Waits (bounded) until a stream plays.
  bool wait_playing(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return playing_ != nullptr; });
  }
  bool playing() {
    std::lock_guard lock(mutex_);
    return playing_ != nullptr;
  }
  // Holds every configuration query until open_gate() (bounded by 10 s).
  void close_gate() {
    std::lock_guard lock(mutex_);
    gate_open_ = false;
  }
  void open_gate() {
    {
      std::lock_guard lock(mutex_);
      gate_open_ = true;
    }
    changed_.notify_all();
  }

 private:
  void pass_gate() {
    std::unique_lock lock(mutex_);
    // Waiting releases the mutex, so open_gate() can get in. After 10 s the query goes on even if
    // the gate is still closed.
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return gate_open_; });
  }
  void stream_playing(Stream* s) {
    {
      std::lock_guard lock(mutex_);
      playing_ = s;
    }
    changed_.notify_all();
  }
  void stream_gone(Stream* s) {
    std::lock_guard lock(mutex_);
    // A newer stream may have taken over: if A plays, then B plays, then A is destroyed, B must
    // stay registered.
    if (playing_ == s) playing_ = nullptr;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  Stream* playing_ = nullptr;
  bool gate_open_ = true;
};
