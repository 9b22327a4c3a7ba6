// The microphone against a real PulseAudio server (the test harness starts
// one with a pipe source "pipe" fed through $XDG_RUNTIME_DIR/pipe, float32le,
// 48000 Hz, mono). Skipped when no server can be reached.
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/service_missing.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "media/base64.hpp"
#include "media/media_commands.hpp"
#include "media/microphone_state.hpp"

namespace media {
namespace {

// Captures from a running PulseAudio server and checks that what goes into a pipe source comes out
// of the microphone commands unchanged. SetUp looks the source up in the listing and keeps its id,
// and leaves through SERVICE_MISSING when the environment lacks something. During a capture, feed
// writes floats into the FIFO from a second thread while collect_ramp polls chunks on the test's
// thread; the caller must join the writer afterwards. Both sides agree on 1.0 as the mark of the
// first real sample.
struct MicrophonePulse : testing::Test {
  std::shared_ptr<platform::AudioHost> host = platform::make_pulse_audio_host();
  MicrophoneState state{host};
  std::string fifo;
  std::uint64_t pipe_index = 0;

  void SetUp() override {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run) SERVICE_MISSING() << "no XDG_RUNTIME_DIR";
    fifo = std::string(run) + "/pipe";
    auto list = list_microphones(*host);
    if (!list) SERVICE_MISSING() << "no PulseAudio server: " << list.error();
    bool found = false;
    for (const auto& d : *list)
      if (d["name"].get<std::string>().find("/pipe") != std::string::npos) {
        // The id is the device's position in the list as decimal text. It serves both as the index
        // for start_microphone and as the subscript into the listing.
        pipe_index = std::stoull(d["id"].get<std::string>());
        found = true;
      }
    if (!found) SERVICE_MISSING() << "no pipe source";
  }
  void TearDown() override { (void)stop_microphone(state); }

  // Writes the values into the FIFO from a thread of its own (the pipe blocks while full).
  std::thread feed(std::vector<float> values) {
    // The thread owns copies of the path and the values, so it depends on neither the fixture nor
    // the caller's vector.
    return std::thread([path = fifo, values = std::move(values)] {
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      const auto* p = reinterpret_cast<const char*>(values.data());
      std::size_t left = values.size() * sizeof(float);
      while (left > 0) {
        // A write to a pipe may take only part of the data, so the loop moves on by what was
        // accepted. An error ends it early, and the reader then comes up short.
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n, left -= static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
  }

  // Polls chunks (bounded) until `want` values arrived after the first value 1.0.
  std::vector<float> collect_ramp(std::size_t want) {
    std::vector<std::uint8_t> bytes;
    std::vector<float> values;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      auto chunk = get_microphone_chunk(state, 4096);
      EXPECT_TRUE(chunk);
      auto part = base64_decode(chunk->get<std::string>());
      bytes.insert(bytes.end(), part->begin(), part->end());
      // The bytes of all polls are kept and decoded anew each round; only whole groups of four
      // count as values.
      values.resize(bytes.size() / 4);
      if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
      auto first = std::find(values.begin(), values.end(), 1.0f);
      // Counting starts at the mark, so with 960 silent values ahead, a request for 48000 is met
      // once 48960 have arrived.
      if (first != values.end() && std::size_t(values.end() - first) >= want)
        return std::vector<float>(first, first + static_cast<std::ptrdiff_t>(want));
      // Sleeps only when nothing was waiting, so a backlog is drained without delay.
      if (part->empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The deadline passed. The empty result fails the caller's size check instead of hanging the
    // test.
    return {};
  }
};

TEST_F(MicrophonePulse, ListsThePipeSourceAsTheDefaultAndNoMonitors) {
  auto list = list_microphones(*host);
  ASSERT_TRUE(list);
  // PulseAudio offers a monitor source for each output, which records what is being played; these
  // must not appear as microphones.
  for (const auto& d : *list) EXPECT_EQ(d["name"].get<std::string>().find("Monitor"), std::string::npos);
  EXPECT_TRUE((*list)[pipe_index]["isDefault"].get<bool>());
}

TEST_F(MicrophonePulse, ARampWrittenToThePipeComesBackBitExactInOrderWithoutGaps) {
  auto format = start_microphone(state, pipe_index);
  ASSERT_TRUE(format) << format.error();
  EXPECT_EQ(format->dump(), R"({"sample_rate":48000,"channels":1})");
  std::vector<float> ramp(48000);
  // Dividing by a power of two keeps each value exact and distinct. The largest is 48000 / 65536,
  // about 0.73, so no later value can be mistaken for the mark 1.0.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i + 1) / 65536.0f;
  ramp[0] = 1.0f;  // marks the start among any silence the source sends before it
  auto writer = feed(ramp);
  auto got = collect_ramp(ramp.size());
  // Joined after collecting, because the writer can block on a full pipe until the capture has
  // drained it.
  writer.join();
  ASSERT_EQ(got.size(), ramp.size());
  EXPECT_EQ(std::memcmp(got.data(), ramp.data(), ramp.size() * sizeof(float)), 0);
}

// Runs a shell command and answers its first output line.
std::string first_line_of(const std::string& command) {
  std::string out;
  // A command that can't be started or prints nothing gives an empty string, which the caller
  // treats as failure.
  if (FILE* f = popen(command.c_str(), "r")) {
    char line[256];
    if (fgets(line, sizeof line, f)) out = line;
    pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

TEST_F(MicrophonePulse, UnloadingTheSourceMidCaptureWritesOneLineAndStopsTheSamples) {
  // A pipe source of this test's own, so that the shared "pipe" stays for others.
  const std::string name = "zo_unload_" + std::to_string(getpid());
  fifo = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + name;
  // pactl prints the index of the module it loaded; the unload below needs it.
  const std::string module = first_line_of("pactl load-module module-pipe-source source_name=" + name +
                                           " file=" + fifo + " format=float32le rate=48000 channels=1");
  ASSERT_FALSE(module.empty());
  auto list = list_microphones(*host);
  ASSERT_TRUE(list);
  // An optional keeps "not listed" apart from the valid index 0.
  std::optional<std::uint64_t> index;
  for (const auto& d : *list)
    if (d["name"].get<std::string>().find(name) != std::string::npos) index = std::stoull(d["id"].get<std::string>());
  ASSERT_TRUE(index);

  ASSERT_TRUE(start_microphone(state, *index));
  std::vector<float> head(4800, 0.25f);
  head[0] = 1.0f;
  auto writer = feed(head);
  // 100 values after the mark prove that the capture is live before its source is taken away.
  ASSERT_EQ(collect_ramp(100).size(), 100u);
  writer.join();
  testing::internal::CaptureStderr();
  ASSERT_EQ(std::system(("pactl unload-module " + module).c_str()), 0);
  // The server reports the loss asynchronously, so the line needs time to arrive before it is
  // compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PULSEAUDIO microphone error: The requested device is no longer available. For example, it has been "
            "unplugged.\n");
  // Drains what was buffered before the unload. Only then does the empty chunk after the pause
  // show that no new samples came in.
  while (!get_microphone_chunk(state, std::nullopt)->get<std::string>().empty()) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(get_microphone_chunk(state, std::nullopt)->get<std::string>(), "");
  EXPECT_TRUE(stop_microphone(state));
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace media
