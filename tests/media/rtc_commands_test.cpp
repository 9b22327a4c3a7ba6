// The "rtc-*" commands through the command table with a scripted engine:
// ids given out and refused, events tagged with their connection, arguments
// checked, and closing (one connection, or all at quit) ends everything.
#include <gtest/gtest.h>

#include "framework/command_table.hpp"
#include "media/webrtc/rtc_commands.hpp"
#include "support/fake_app_handle.hpp"

namespace media::webrtc {
namespace {

// Sends "rtc-*" commands through the command table to an RtcConnections registry whose engine is
// scripted. The factory gives each connection an event sink and one flag from an array owned by
// the test. A command finds its connection by id and gets its answer through a Done callback,
// while events leave through the sink and appear in the app as "rtc-event" with the id added. Most
// answers are fixed, so the tests judge the registry and the argument checks, not media.
struct ScriptedConnection : PeerConnection {
  EventSink sink;
  bool* closed;
  ScriptedConnection(EventSink s, bool* c) : sink(std::move(s)), closed(c) {}
  void create_offer(bool, Done d) override { d(Json{{"type", "offer"}, {"sdp", "v=0"}}); }
  void create_answer(Done d) override { d(std::unexpected(std::string("no remote offer"))); }
  void set_local_description(SessionDescription, Done d) override { d(Json(nullptr)); }
  void set_remote_description(SessionDescription s, Done d) override {
    // Uses the engine-independent check_sdp, so a malformed description fails here with its real
    // text although no engine runs.
    if (auto ok = check_sdp(s.type, s.sdp); !ok) return d(std::unexpected(ok.error()));
    d(Json(nullptr));
  }
  std::expected<void, std::string> add_ice_candidate(const IceCandidate&) override { return {}; }
  std::expected<Json, std::string> add_transceiver(std::string_view kind, std::string_view) override {
    // The event is raised before the call returns, so a test can read it from the app right
    // afterwards.
    sink("negotiationneeded", Json::object());
    return Json{{"index", 0}, {"kind", kind}};
  }
  std::expected<void, std::string> set_track(unsigned, std::optional<TrackSource>) override { return {}; }
  std::expected<void, std::string> set_direction(unsigned, std::string_view) override { return {}; }
  std::expected<void, std::string> set_configuration(const Configuration&) override { return {}; }
  std::expected<void, std::string> set_playback(std::string_view, bool) override { return {}; }
  Json transceivers() override { return Json::array(); }
  void get_stats(Done d) override { d(Json::array()); }
  // Only close sets the flag; destroying the object does not. A true flag therefore proves that
  // close was called.
  void close() override { *closed = true; }
};

// Marks each connection it made in `closed` (owned by the test).
struct ScriptedFactory : PeerConnectionFactory {
  bool* closed;
  // Index of the next free flag. The array passed in needs a slot for each connection made: eight
  // in the fixture, two in the quit test.
  std::size_t made = 0;
  explicit ScriptedFactory(bool* c) : closed(c) {}
  std::expected<std::unique_ptr<PeerConnection>, std::string> create(const Configuration&, EventSink sink) override {
    return std::make_unique<ScriptedConnection>(std::move(sink), &closed[made++]);
  }
};

struct RtcCommands : testing::Test {
  FakeAppHandle app;
  CommandTable table;
  bool closed[8] = {};
  void SetUp() override {
    // The commands look the registry up in the app's state, so it has to be managed there before
    // the first call.
    app.state().manage(std::make_shared<RtcConnections>(std::make_unique<ScriptedFactory>(closed)));
    register_rtc_commands(table);
  }
  CommandResult call(std::string name, Json args) {
    Invocation inv{name, std::move(args), {}, "main", "http://127.0.0.1/"};
    // Remains as the result if the responder is never called, so a missing answer reads as an
    // error.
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
  // The connection sent an empty payload; the id and the type were added on the way to the app.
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
    // One argument set serves all three commands. The kind is there for rtc-add-transceiver, so
    // that its refusal is about the closed id and not a missing argument.
    auto r = call(name, {{"id", id}, {"kind", "audio"}});
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error(), "No peer connection \"pc-1\" (it may be closed).");
  }
  // "x" is no valid SDP either, but the error names the connection: the id is resolved before the
  // description is looked at.
  auto bad = call("rtc-set-remote-description", {{"id", "pc-9"}, {"type", "offer"}, {"sdp", "x"}});
  EXPECT_EQ(bad.error(), "No peer connection \"pc-9\" (it may be closed).");
}

TEST_F(RtcCommands, MissingAndMalformedArgumentsAreRefused) {
  auto made = call("rtc-create", Json::object());
  const std::string id = (*made)["id"];
  EXPECT_FALSE(call("rtc-create-offer", Json::object()));
  // iceServers must be a list of objects, not a bare string.
  EXPECT_FALSE(call("rtc-create", {{"iceServers", "stun:x"}}));
  auto sdp = call("rtc-set-remote-description", {{"id", id}, {"type", "offer"}, {"sdp", "garbage"}});
  ASSERT_FALSE(sdp);
  EXPECT_EQ(sdp.error(), "The session description is not valid SDP.");
  // Transceiver indexes are unsigned, so -1 must be refused rather than wrapped into a huge index.
  EXPECT_FALSE(call("rtc-set-track", {{"id", id}, {"index", -1}}));
  EXPECT_FALSE(call("rtc-add-ice-candidate", {{"id", id}, {"candidate", 5}}));
}

TEST_F(RtcCommands, QuitClosesEveryConnection) {
  // Declared outside the block so that the flags outlive the registry, whose end writes to them.
  bool flags[2] = {};
  {
    // No command closes these two connections; leaving the block destroys the registry, and that
    // alone must close both.
    RtcConnections registry(std::make_unique<ScriptedFactory>(flags));
    ASSERT_TRUE(registry.create(app, {}));
    ASSERT_TRUE(registry.create(app, {}));
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_FALSE(flags[0] || flags[1]);
  }
  EXPECT_TRUE(flags[0] && flags[1]);
}

TEST(RtcSources, TheSyntheticCameraSendsTestBarsAndNothingElseChanges) {
  struct Case {
    TrackSource requested;
    bool synthetic;
    std::string source;
    unsigned device;
  };
  // Only a camera request with the synthetic switch on is rewritten, and its device 2 becomes 0.
  // The same request without the switch, a screen and a microphone pass through unchanged.
  const Case cases[] = {
      {{"video", "camera", 2}, true, "test", 0},
      {{"video", "camera", 2}, false, "camera", 2},
      {{"video", "screen", 0}, true, "screen", 0},
      {{"audio", "microphone", 1}, true, "microphone", 1},
  };
  for (const auto& c : cases) {
    TrackSource out = source_to_send(c.requested, c.synthetic);
    // The kind survives the rewrite: a replaced camera is still sent as video.
    EXPECT_EQ(out.kind, c.requested.kind);
    EXPECT_EQ(out.source, c.source) << c.requested.source << " synthetic=" << c.synthetic;
    EXPECT_EQ(out.device, c.device);
  }
}

}  // namespace
}  // namespace media::webrtc
