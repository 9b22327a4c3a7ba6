// The microphone commands against a fake audio host: the format hand-over,
// the worker's failure lines, the samples' way to the chunks, and the state
// left after each command.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "framework/command_table.hpp"
#include "media/base64.hpp"
#include "media/media_commands.hpp"
#include "media/microphone_state.hpp"
#include "support/fake_app_handle.hpp"
#include "support/fake_audio_host.hpp"

namespace media {
namespace {

using platform::InputConfigRange;
using platform::SampleFormat;

// Runs the microphone commands against a FakeAudioHost whose devices, errors and deliveries are
// scripted by the test. A typical test fills host->devices, starts a capture, waits for
// wait_playing, delivers samples and then reads them back as base64 chunks or counts them in
// state.samples. The fixture's host and state serve one capture at a time; tests that loop over
// failures build a fresh pair for each round. The last test starts no capture: it fills the buffer
// itself and goes through the CommandTable to check the JSON arguments.
struct MicrophoneCommands : testing::Test {
  std::shared_ptr<FakeAudioHost> host = std::make_shared<FakeAudioHost>();
  MicrophoneState state{host};

  // Ends a worker that a test left running. The answer is dropped because a test may have poisoned
  // the samples' lock, and the stop then answers an error.
  void TearDown() override { (void)stop_microphone(state); }

  std::size_t buffered() { return state.samples->lock_even_if_poisoned()->size(); }
};

TEST_F(MicrophoneCommands, StartAnswersTheFirstFloatConfigurationAtItsHighestRate) {
  FakeAudioHost::DeviceSpec device;
  // The i16 entry reaches 96000 but is passed over for its format. The first f32 entry wins with
  // its upper rate, 44100, although the later f32 entry would reach 48000.
  device.configs = std::vector<InputConfigRange>{
      {SampleFormat::i16, 2, 8000, 96000}, {SampleFormat::f32, 2, 8000, 44100}, {SampleFormat::f32, 1, 8000, 48000}};
  host->devices = {device};
  auto answer = start_microphone(state, 0);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->dump(), R"({"sample_rate":44100,"channels":2})");
  // The format is answered before the stream is known to work, so the host's last_config is read
  // only after the stream plays.
  ASSERT_TRUE(host->wait_playing());
  EXPECT_EQ(host->last_config.sample_rate, 44100u);
  EXPECT_EQ(host->last_config.channels, 2u);
}

TEST_F(MicrophoneCommands, AnIndexPastTheListUsesTheDefaultDevice) {
  FakeAudioHost::DeviceSpec listed, fallback;
  // Lowest and highest rate are equal, so 16000 is the one rate that can be answered; three
  // channels tell this device from the listed one.
  fallback.configs = std::vector<InputConfigRange>{{SampleFormat::f32, 3, 16000, 16000}};
  host->devices = {listed};
  host->default_device = fallback;
  // With one device listed, index 1 is the first past the end and falls back to default_device.
  // Index 0 then picks the listed device, with no stop needed in between.
  EXPECT_EQ(start_microphone(state, 1)->dump(), R"({"sample_rate":16000,"channels":3})");
  EXPECT_EQ(start_microphone(state, 0)->dump(), R"({"sample_rate":48000,"channels":1})");
}

TEST_F(MicrophoneCommands, WorkerFailuresBeforeTheFormatFailTheStartWithTheirLine) {
  struct Case {
    std::function<void(FakeAudioHost&)> setup;
    std::string line;
  };
  // The cases follow the worker's steps: no device, a failing configuration query, an empty list,
  // and a list without f32. Each step has its own line.
  const Case cases[] = {
      {[](FakeAudioHost&) {}, "No microphone available\n"},
      {[](FakeAudioHost& h) {
         FakeAudioHost::DeviceSpec d;
         d.configs = std::unexpected(std::string("device busy"));
         h.devices = {d};
       },
       "Failed to get microphone configs: device busy\n"},
      {[](FakeAudioHost& h) {
         FakeAudioHost::DeviceSpec d;
         d.configs = std::vector<InputConfigRange>{};
         h.devices = {d};
       },
       "No supported microphone configs\n"},
      {[](FakeAudioHost& h) {
         FakeAudioHost::DeviceSpec d;
         d.configs = std::vector<InputConfigRange>{{SampleFormat::i16, 1, 8000, 48000}};
         h.devices = {d};
       },
       "No F32 microphone config available\n"},
  };
  for (const auto& c : cases) {
    auto fresh = std::make_shared<FakeAudioHost>();
    c.setup(*fresh);
    MicrophoneState s{fresh};
    testing::internal::CaptureStderr();
    auto answer = start_microphone(s, 0);
    // The stop comes before the captured text is read, because the exact comparison needs the
    // worker's line to be complete by then.
    ASSERT_TRUE(stop_microphone(s));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    ASSERT_FALSE(answer);
    // The caller gets the same text in all four cases; the cause is found on stderr alone.
    EXPECT_EQ(answer.error(), "Microphone failed to start");
  }
}

TEST_F(MicrophoneCommands, StreamFailuresAfterTheFormatStillAnswerTheFormat) {
  // Round 0 scripts a failing build and round 1 a failing play. Both happen after the format was
  // handed over, so the start succeeds and stderr carries the reason.
  for (int play : {0, 1}) {
    auto fresh = std::make_shared<FakeAudioHost>();
    FakeAudioHost::DeviceSpec d;
    (play ? d.play_error : d.build_error) = "the device said no";
    fresh->devices = {d};
    MicrophoneState s{fresh};
    testing::internal::CaptureStderr();
    auto answer = start_microphone(s, 0);
    ASSERT_TRUE(stop_microphone(s));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), play ? "Failed to play microphone stream: the device said no\n"
                                                           : "Failed to build microphone stream: the device said no\n");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->dump(), R"({"sample_rate":48000,"channels":1})");
  }
}

TEST_F(MicrophoneCommands, DeliveredSamplesComeBackAsChunksAndStopEmptiesTheBuffer) {
  host->devices = {FakeAudioHost::DeviceSpec{}};
  ASSERT_TRUE(start_microphone(state, 0));
  ASSERT_TRUE(host->wait_playing());
  // 3000 values are more than one default chunk of 2048, so the three reads below give 2048, 952
  // and 0 values, 12000 bytes together.
  std::vector<float> sent(3000);
  // The values 0.25, 1.25, 2.25 and so on are all different and exact as floats, so a lost,
  // doubled or swapped sample changes the bytes.
  std::iota(sent.begin(), sent.end(), 0.25f);
  // Deliveries of 1000 and 2000 values put the chunk border at 2048 inside the second one, so
  // chunks can't simply mirror deliveries.
  ASSERT_TRUE(host->deliver(std::span(sent).first(1000)));
  ASSERT_TRUE(host->deliver(std::span(sent).subspan(1000)));
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 3; ++i) {
    auto chunk = get_microphone_chunk(state, std::nullopt);
    ASSERT_TRUE(chunk);
    auto part = base64_decode(chunk->get<std::string>());
    bytes.insert(bytes.end(), part->begin(), part->end());
  }
  ASSERT_EQ(bytes.size(), sent.size() * 4);
  EXPECT_EQ(std::memcmp(bytes.data(), sent.data(), bytes.size()), 0);

  // Refills the buffer, which the reads above had emptied; otherwise the zero count after the stop
  // would prove nothing.
  ASSERT_TRUE(host->deliver(sent));
  EXPECT_TRUE(stop_microphone(state));
  EXPECT_EQ(buffered(), 0u);
  EXPECT_FALSE(host->playing());  // the stream was released
  EXPECT_EQ(get_microphone_chunk(state, std::nullopt)->get<std::string>(), "");
}

TEST_F(MicrophoneCommands, ASecondStartEndsTheFirstCaptureAndDropsItsSamples) {
  host->devices = {FakeAudioHost::DeviceSpec{}};
  ASSERT_TRUE(start_microphone(state, 0));
  ASSERT_TRUE(host->wait_playing());
  std::vector<float> first(100, 1.0f);
  host->deliver(first);
  ASSERT_TRUE(start_microphone(state, 0));
  // Checked before the second delivery: the 100 values of the first capture must already be gone
  // when the second start answers.
  EXPECT_EQ(buffered(), 0u);
  ASSERT_TRUE(host->wait_playing());
  std::vector<float> second(10, 2.0f);
  host->deliver(second);
  auto chunk = get_microphone_chunk(state, std::nullopt);
  // Chunks hand out the oldest values first, so any leftover 1.0 would stand ahead of the ten 2.0
  // values and break the match.
  EXPECT_EQ(*base64_decode(chunk->get<std::string>()),
            std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(second.data()),
                                      reinterpret_cast<const std::uint8_t*>(second.data() + 10)));
  EXPECT_TRUE((*state.worker.lock())->has_value());
}

TEST_F(MicrophoneCommands, StopOnAFreshStateSucceedsAndLeavesItIdle) {
  // A stop with no worker is a success that answers JSON null, and repeating it changes nothing.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stop_microphone(state)->dump(), "null");
  EXPECT_TRUE(state.stop_requested.raised());
  EXPECT_FALSE((*state.worker.lock())->has_value());
  EXPECT_EQ(get_microphone_chunk(state, std::nullopt)->get<std::string>(), "");
}

TEST_F(MicrophoneCommands, ADeviceErrorWritesOneLineAndKeepsWhatWasBuffered) {
  host->devices = {FakeAudioHost::DeviceSpec{}};
  ASSERT_TRUE(start_microphone(state, 0));
  ASSERT_TRUE(host->wait_playing());
  std::vector<float> sent(5, 0.5f);
  host->deliver(sent);
  testing::internal::CaptureStderr();
  host->report_error(platform::kDeviceLostText);
  // The text is read straight after report_error, with no wait, so the line has to be written
  // within that call.
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "FAKEAUDIO microphone error: The requested device is no longer available. For example, it has been unplugged.\n");
  EXPECT_EQ(buffered(), 5u);
}

TEST_F(MicrophoneCommands, PoisonedLocksAnswerTheLockText) {
  // Throwing while the guard is held is what poisons the lock. The exception is caught inside the
  // thread, since one that escapes a std::thread ends the process, and the join makes the poison
  // visible to the checks below.
  std::thread([&] {
    try {
      auto held = state.samples->lock();
      throw 1;
    } catch (...) {
    }
  }).join();
  const std::string text = "poisoned lock: another task failed inside";
  EXPECT_EQ(get_microphone_chunk(state, 4).error(), text);
  EXPECT_EQ(stop_microphone(state).error(), text);
  EXPECT_EQ(start_microphone(state, 0).error(), text);
  EXPECT_TRUE(state.stop_requested.raised());  // the start got no further
}

TEST_F(MicrophoneCommands, AWorkerSlowerThanFiveSecondsFailsTheStartButKeepsRunning) {
  host->devices = {FakeAudioHost::DeviceSpec{}};
  // The closed gate holds the worker back before it can hand over a format, so the start waits out
  // its full time limit and this test takes that long.
  host->close_gate();
  auto answer = start_microphone(state, 0);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Microphone failed to start");
  host->open_gate();
  EXPECT_TRUE(host->wait_playing());  // the late worker captures until the next stop
  // The stop still reaches the late worker and releases its stream, so a failed start must leave
  // that worker in the state.
  EXPECT_TRUE(stop_microphone(state));
  EXPECT_FALSE(host->playing());
}

TEST_F(MicrophoneCommands, ListMarksTheDefaultAndReportsAListingFailure) {
  FakeAudioHost::DeviceSpec a, b;
  a.name = std::string("Built-in");
  // A device whose name can't be read stays in the list as "Microphone". The ids are list
  // positions written as text, so leaving it out would shift the later ones.
  b.name = std::unexpected(std::string("unreadable"));
  host->devices = {a, b};
  host->default_device = a;
  EXPECT_EQ(list_microphones(*host)->dump(),
            R"([{"id":"0","name":"Built-in","isDefault":true},{"id":"1","name":"Microphone","isDefault":false}])");
  // A listing failure replaces the whole answer, and the host's text is passed on without a
  // prefix.
  host->list_error = "A backend-specific error has occurred: Connection refused";
  EXPECT_EQ(list_microphones(*host).error(), "A backend-specific error has occurred: Connection refused");
}

// "get-microphone-chunk" through the command table: `chunkSize` counts sample
// values (32-bit floats, channels interleaved), not bytes, so the page's
// request of 1024 × channels × 4 takes four 1024-frame processor buffers.
TEST(MicrophoneChunkCommand, ChunkSizeCountsSampleValues) {
  FakeAppHandle app;
  // The test keeps its own pointer to the managed state, so it can fill and inspect the very
  // buffer the command reads.
  auto state = std::make_shared<MicrophoneState>(std::make_shared<FakeAudioHost>());
  app.state().manage(state);
  CommandTable table;
  register_commands(table);
  auto call = [&](Json args) {
    Invocation inv{"get-microphone-chunk", std::move(args), {}, "main", "http://127.0.0.1/"};
    // Stands until the responder runs, so a command that never answers shows up as an error. The
    // value is returned right after dispatch, which suits commands that answer before dispatch
    // returns.
    CommandResult out = std::unexpected(std::string("no answer"));
    EXPECT_TRUE(table.dispatch(app, inv, Responder([&](CommandResult r) { out = std::move(r); })));
    return out;
  };
  struct Case {
    Json args;
    std::size_t values;  // taken from 10,000 buffered
  };
  const Case cases[] = {
      {Json{{"chunkSize", 1024 * 1 * 4}}, 4096},  // mono: four buffers
      {Json{{"chunkSize", 1024 * 2 * 4}}, 8192},  // stereo: four buffers of two channels
      {Json{{"chunkSize", 1}}, 1},
      {Json::object(), 2048},
  };
  for (const auto& c : cases) {
    // 10,000 values exceed the largest request of 8192, so the requested size sets the limit in
    // each case, never the buffer's end.
    std::vector<float> held(10'000);
    std::iota(held.begin(), held.end(), 1.0f);
    *state->samples->lock_even_if_poisoned() = held;
    auto chunk = call(c.args);
    ASSERT_TRUE(chunk) << chunk.error();
    auto bytes = base64_decode(chunk->get<std::string>());
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), c.values * 4) << c.args.dump();
    EXPECT_EQ(std::memcmp(bytes->data(), held.data(), bytes->size()), 0);
    // What was not asked for stays: the stereo case takes 8192 and leaves 1808.
    EXPECT_EQ(state->samples->lock_even_if_poisoned()->size(), held.size() - c.values);
  }
  EXPECT_FALSE(call(Json{{"chunkSize", "4096"}}));
  EXPECT_FALSE(call(Json{{"chunkSize", -1}}));
  // The last case, without a size, took the default 2048 and left 7952. The same count here shows
  // that the two refused calls took nothing.
  EXPECT_EQ(state->samples->lock_even_if_poisoned()->size(), 10'000u - 2048u);
}

}  // namespace
}  // namespace media
