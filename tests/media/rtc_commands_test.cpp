// The "rtc-*" commands through the command table with a scripted engine:
// ids given out and refused, events tagged with their connection, arguments
// checked, and closing (one connection, or all at quit) ends everything.
#include <gtest/gtest.h>

#include "framework/command_table.hpp"
#include "media/webrtc/rtc_commands.hpp"
#include "support/fake_app_handle.hpp"

namespace media::webrtc {
namespace {

struct ScriptedConnection : PeerConnection {
  EventSink sink;
  bool* closed;
  std::optional<TrackSource> put;  // the last source put on a transceiver
  std::vector<std::pair<unsigned, std::size_t>> pushed;
  ScriptedConnection(EventSink s, bool* c) : sink(std::move(s)), closed(c) {}
  void create_offer(bool, Done d) override { d(Json{{"type", "offer"}, {"sdp", "v=0"}}); }
  void create_answer(Done d) override { d(std::unexpected(std::string("no remote offer"))); }
  void set_local_description(SessionDescription, Done d) override { d(Json(nullptr)); }
  void set_remote_description(SessionDescription s, Done d) override {
    if (auto ok = check_sdp(s.type, s.sdp); !ok) return d(std::unexpected(ok.error()));
    d(Json(nullptr));
  }
  std::expected<void, std::string> add_ice_candidate(const IceCandidate&) override { return {}; }
  std::expected<Json, std::string> add_transceiver(std::string_view kind, std::string_view) override {
    sink("negotiationneeded", Json::object());
    return Json{{"index", 0}, {"kind", kind}};
  }
  std::expected<void, std::string> set_track(unsigned, std::optional<TrackSource> s) override {
    put = std::move(s);
    return {};
  }
  std::expected<void, std::string> push_media(unsigned index, std::span<const std::uint8_t> bytes) override {
    pushed.emplace_back(index, bytes.size());
    return {};
  }
  std::expected<void, std::string> set_direction(unsigned, std::string_view) override { return {}; }
  std::expected<void, std::string> set_configuration(const Configuration&) override { return {}; }
  std::expected<void, std::string> set_playback(std::string_view, bool) override { return {}; }
  Json transceivers() override { return Json::array(); }
  void get_stats(Done d) override { d(Json::array()); }
  void close() override { *closed = true; }
};

// Marks each connection it made in `closed` (owned by the test).
struct ScriptedFactory : PeerConnectionFactory {
  bool* closed;
  std::size_t made = 0;
  ScriptedConnection** last = nullptr;
  explicit ScriptedFactory(bool* c, ScriptedConnection** l = nullptr) : closed(c), last(l) {}
  std::expected<std::unique_ptr<PeerConnection>, std::string> create(const Configuration&, EventSink sink) override {
    auto pc = std::make_unique<ScriptedConnection>(std::move(sink), &closed[made++]);
    if (last) *last = pc.get();
    return pc;
  }
};

// The sound server's names of two microphones.
std::expected<std::string, std::string> two_microphones(unsigned index) {
  if (index > 1) return std::unexpected(std::string("No microphone 2."));
  return index == 0 ? std::string("pipe") : std::string("usb-headset.analog-mono");
}

struct RtcCommands : testing::Test {
  FakeAppHandle app;
  CommandTable table;
  bool closed[8] = {};
  ScriptedConnection* last = nullptr;
  void SetUp() override {
    app.state().manage(
        std::make_shared<RtcConnections>(std::make_unique<ScriptedFactory>(closed, &last), two_microphones));
    register_rtc_commands(table);
  }
  CommandResult call(std::string name, Json args) {
    Invocation inv{name, std::move(args), {}, "main", "http://127.0.0.1/"};
    CommandResult out = std::unexpected(std::string("no answer"));
    EXPECT_TRUE(table.dispatch(app, inv, Responder([&](CommandResult r) { out = std::move(r); })));
    return out;
  }
};

TEST_F(RtcCommands, ConnectionsHaveIdsAndTheirEventsCarryThem) {
  auto made = call("rtc-create", {{"iceServers", Json::array({{{"urls", "stun:127.0.0.1:3478"}}})}});
  ASSERT_TRUE(made) << made.error();
  const std::string id = (*made)["id"];
  EXPECT_EQ(id, "pc-1");
  ASSERT_TRUE(call("rtc-add-transceiver", {{"id", id}, {"kind", "audio"}}));
  auto events = app.events("rtc-event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].payload, (Json{{"id", id}, {"type", "negotiationneeded"}}));
  auto offer = call("rtc-create-offer", {{"id", id}});
  ASSERT_TRUE(offer);
  EXPECT_EQ((*offer)["type"], "offer");
}

TEST_F(RtcCommands, UnknownAndClosedConnectionsAreClearErrors) {
  auto made = call("rtc-create", Json::object());
  const std::string id = (*made)["id"];
  EXPECT_TRUE(call("rtc-close", {{"id", id}}));
  EXPECT_TRUE(closed[0]);
  EXPECT_TRUE(call("rtc-close", {{"id", id}}));  // twice is harmless
  for (const char* name : {"rtc-create-offer", "rtc-add-transceiver", "rtc-get-stats"}) {
    auto r = call(name, {{"id", id}, {"kind", "audio"}});
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error(), "No peer connection \"pc-1\" (it may be closed).");
  }
  auto bad = call("rtc-set-remote-description", {{"id", "pc-9"}, {"type", "offer"}, {"sdp", "x"}});
  EXPECT_EQ(bad.error(), "No peer connection \"pc-9\" (it may be closed).");
}

TEST_F(RtcCommands, MissingAndMalformedArgumentsAreRefused) {
  auto made = call("rtc-create", Json::object());
  const std::string id = (*made)["id"];
  EXPECT_FALSE(call("rtc-create-offer", Json::object()));
  EXPECT_FALSE(call("rtc-create", {{"iceServers", "stun:x"}}));
  auto sdp = call("rtc-set-remote-description", {{"id", id}, {"type", "offer"}, {"sdp", "garbage"}});
  ASSERT_FALSE(sdp);
  EXPECT_EQ(sdp.error(), "The session description is not valid SDP.");
  EXPECT_FALSE(call("rtc-set-track", {{"id", id}, {"index", -1}}));
  EXPECT_FALSE(call("rtc-add-ice-candidate", {{"id", id}, {"candidate", 5}}));
}

TEST_F(RtcCommands, QuitClosesEveryConnection) {
  bool flags[2] = {};
  {
    RtcConnections registry(std::make_unique<ScriptedFactory>(flags));
    ASSERT_TRUE(registry.create(app, {}));
    ASSERT_TRUE(registry.create(app, {}));
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_FALSE(flags[0] || flags[1]);
  }
  EXPECT_TRUE(flags[0] && flags[1]);
}

// The microphone the member chose is the one the call opens, by the sound
// server's name; a page track names its sample rate.
TEST_F(RtcCommands, TracksCarryTheChosenMicrophoneAndThePagesSampleRate) {
  auto made = call("rtc-create", Json::object());
  const std::string id = (*made)["id"];
  ASSERT_TRUE(
      call("rtc-set-track", {{"id", id}, {"index", 0}, {"kind", "audio"}, {"source", "microphone"}, {"device", 1}}));
  ASSERT_TRUE(last->put);
  EXPECT_EQ(last->put->device_name, "usb-headset.analog-mono");
  ASSERT_TRUE(call("rtc-set-track", {{"id", id}, {"index", 0}, {"kind", "audio"}, {"source", "microphone"}}));
  EXPECT_EQ(last->put->device_name, "");  // the server's default input
  auto gone =
      call("rtc-set-track", {{"id", id}, {"index", 0}, {"kind", "audio"}, {"source", "microphone"}, {"device", 2}});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "No microphone 2.");
  ASSERT_TRUE(
      call("rtc-set-track", {{"id", id}, {"index", 1}, {"kind", "audio"}, {"source", "page"}, {"sampleRate", 44100}}));
  EXPECT_EQ(last->put->source, "page");
  EXPECT_EQ(last->put->sample_rate, 44100u);
}

// Pushed media goes to the connection and transceiver its headers name.
TEST_F(RtcCommands, PushedMediaReachesTheTransceiverItsHeadersName) {
  auto made = call("rtc-create", Json::object());
  const std::string id = (*made)["id"];
  auto push = [&](std::map<std::string, std::string> headers) {
    Invocation inv{"rtc-push-media", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, std::move(headers), "main", "http://127.0.0.1/"};
    CommandResult out = std::unexpected(std::string("no answer"));
    EXPECT_TRUE(table.dispatch(app, inv, Responder([&](CommandResult r) { out = std::move(r); })));
    return out;
  };
  ASSERT_TRUE(push({{"x-rtc-id", id}, {"x-rtc-index", "3"}}));
  ASSERT_EQ(last->pushed.size(), 1u);
  EXPECT_EQ(last->pushed[0], (std::pair<unsigned, std::size_t>{3, 4}));
  EXPECT_EQ(push({{"x-rtc-id", id}, {"x-rtc-index", "-1"}}).error(),
            "The header \"x-rtc-index\" is a transceiver number.");
  EXPECT_EQ(push({{"x-rtc-id", id}}).error(), "The header \"x-rtc-index\" is a transceiver number.");
  EXPECT_EQ(push({{"x-rtc-id", "pc-9"}, {"x-rtc-index", "0"}}).error(),
            "No peer connection \"pc-9\" (it may be closed).");
  EXPECT_EQ(call("rtc-push-media", {{"id", id}}).error(), "rtc-push-media takes a raw body.");
  EXPECT_EQ(last->pushed.size(), 1u);
}

TEST(RtcSources, TheSyntheticCameraSendsTestBarsAndNothingElseChanges) {
  struct Case {
    TrackSource requested;
    bool synthetic;
    std::string source;
    unsigned device;
  };
  const Case cases[] = {
      {{"video", "camera", 2}, true, "test", 0},
      {{"video", "camera", 2}, false, "camera", 2},
      {{"video", "screen", 0}, true, "screen", 0},
      {{"audio", "microphone", 1}, true, "microphone", 1},
  };
  for (const auto& c : cases) {
    TrackSource out = source_to_send(c.requested, c.synthetic);
    EXPECT_EQ(out.kind, c.requested.kind);
    EXPECT_EQ(out.source, c.source) << c.requested.source << " synthetic=" << c.synthetic;
    EXPECT_EQ(out.device, c.device);
  }
}

}  // namespace
}  // namespace media::webrtc
