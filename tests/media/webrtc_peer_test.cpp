// Two native peer connections in one process, joined over loopback: offer and
// answer, trickled candidates, audio and video both ways, states in order,
// and the faults the page can cause (bad descriptions, bad candidates,
// closing mid-negotiation).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "media/webrtc/peer_connection.hpp"

namespace media::webrtc {
namespace {

using namespace std::chrono_literals;

// Everything one connection reported, readable while it keeps coming.
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, Json>> events;

  EventSink sink() {
    return [this](std::string_view event, Json payload) {
      std::lock_guard lock(mutex);
      events.emplace_back(std::string(event), std::move(payload));
      changed.notify_all();
    };
  }
  // Waits (bounded) until `pred` holds for some recorded event.
  bool wait_for(const std::function<bool(const std::string&, const Json&)>& pred, std::chrono::seconds limit = 20s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] {
      for (auto& [e, p] : events)
        if (pred(e, p)) return true;
      return false;
    });
  }
  std::vector<std::string> connection_states() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& [e, p] : events)
      if (e == "statechange" && p["changed"] == "connectionState") out.push_back(p["connectionState"]);
    return out;
  }
  std::size_t size() {
    std::lock_guard lock(mutex);
    return events.size();
  }
  // The audio levels recorded from event `from` on.
  std::vector<double> levels_from(std::size_t from) {
    std::lock_guard lock(mutex);
    std::vector<double> out;
    for (std::size_t i = from; i < events.size(); ++i)
      if (events[i].first == "audiolevel") out.push_back(events[i].second["audioLevel"]);
    return out;
  }
  std::size_t count(std::string_view event) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (auto& [e, p] : events) n += e == event;
    return n;
  }
};

std::expected<Json, std::string> await(const std::function<void(Done)>& op) {
  auto promise = std::make_shared<std::promise<std::expected<Json, std::string>>>();
  auto future = promise->get_future();
  auto calls = std::make_shared<std::atomic<int>>(0);
  op([promise, calls](std::expected<Json, std::string> r) {
    if (calls->fetch_add(1) == 0) promise->set_value(std::move(r));
  });
  if (future.wait_for(10s) != std::future_status::ready) return std::unexpected(std::string("no answer in 10 s"));
  return future.get();
}

// Forwards one side's candidates to the other once it has a remote description.
struct CandidatePipe {
  std::mutex mutex;
  PeerConnection* to = nullptr;
  bool ready = false;
  std::vector<IceCandidate> queued;

  void push(const Json& p) {
    if (!p["candidate"].is_string()) return;
    IceCandidate c{p["candidate"], std::nullopt, p["sdpMLineIndex"].get<unsigned>()};
    std::lock_guard lock(mutex);
    if (ready)
      (void)to->add_ice_candidate(c);
    else
      queued.push_back(c);
  }
  void open() {
    std::lock_guard lock(mutex);
    ready = true;
    for (auto& c : queued) EXPECT_TRUE(to->add_ice_candidate(c));
    queued.clear();
  }
};

struct Peers : testing::Test {
  std::unique_ptr<PeerConnectionFactory> factory = make_gst_factory(false);
  Recorder ra, rb;
  CandidatePipe a_to_b, b_to_a;
  std::unique_ptr<PeerConnection> a, b;

  void SetUp() override {
    auto made_a = factory->create({}, [this](std::string_view e, Json p) {
      if (e == "icecandidate") a_to_b.push(p);
      ra.sink()(e, std::move(p));
    });
    ASSERT_TRUE(made_a) << made_a.error();
    auto made_b = factory->create({}, [this](std::string_view e, Json p) {
      if (e == "icecandidate") b_to_a.push(p);
      rb.sink()(e, std::move(p));
    });
    ASSERT_TRUE(made_b) << made_b.error();
    a = std::move(*made_a);
    b = std::move(*made_b);
    a_to_b.to = b.get();
    b_to_a.to = a.get();
  }
  void TearDown() override {
    if (a) a->close();
    if (b) b->close();
  }

  // A offers what it has; B answers.
  void negotiate() {
    auto offer = await([&](Done d) { a->create_offer(false, d); });
    ASSERT_TRUE(offer) << offer.error();
    auto local = await([&](Done d) { a->set_local_description({"offer", (*offer)["sdp"]}, d); });
    ASSERT_TRUE(local) << local.error();
    auto set_remote = await([&](Done d) { b->set_remote_description({"offer", (*offer)["sdp"]}, d); });
    ASSERT_TRUE(set_remote) << set_remote.error();
    a_to_b.open();
    answer_from_b();
  }
  void answer_from_b() {
    auto answer = await([&](Done d) { b->create_answer(d); });
    ASSERT_TRUE(answer) << answer.error();
    ASSERT_TRUE(await([&](Done d) { b->set_local_description({"answer", (*answer)["sdp"]}, d); }));
    auto applied = await([&](Done d) { a->set_remote_description({"answer", (*answer)["sdp"]}, d); });
    ASSERT_TRUE(applied) << applied.error();
    b_to_a.open();
  }
};

bool is(const std::string& e, const Json& p, std::string_view event, std::string_view key, std::string_view value) {
  return e == event && p.contains(key) && p[key] == value;
}

bool is_frame(const std::string& e, const Json& p) {
  return e == "frame" && p["width"] == 640 && p["height"] == 360 && p["frame"].is_string() &&
         !p["frame"].get<std::string>().empty();
}
bool is_audible(const std::string& e, const Json& p) {
  return e == "audiolevel" && p["audioLevel"].is_number() && p["audioLevel"].get<double>() > 0.01;
}

// A offers audio and video; B sees the offer's slots, fills its video slot
// and answers. Both sides reach "connected" in order, and each side's media
// arrives decoded on the other: B hears A's tone and sees A's frames, A sees
// B's frames, and nobody receives on an extra section.
TEST_F(Peers, MediaFlowsBothWaysOverLoopback) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  ASSERT_TRUE(a->add_transceiver("video", "sendrecv"));
  ASSERT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  ASSERT_TRUE(a->set_track(1, TrackSource{"video", "test"}));
  EXPECT_EQ(a->transceivers().size(), 2u) << a->transceivers().dump();
  auto offer = await([&](Done d) { a->create_offer(false, d); });
  ASSERT_TRUE(offer) << offer.error();
  const std::string sdp = (*offer)["sdp"];
  EXPECT_NE(sdp.find("OPUS"), std::string::npos);
  EXPECT_NE(sdp.find("VP8"), std::string::npos);
  auto sections = [](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("\nm="); at != std::string::npos; at = text.find("\nm=", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(sections(sdp), 2u) << sdp;
  auto local = await([&](Done d) { a->set_local_description({"offer", sdp}, d); });
  ASSERT_TRUE(local) << local.error();
  ASSERT_TRUE(await([&](Done d) { b->set_remote_description({"offer", sdp}, d); }));
  a_to_b.open();
  // The offer's sections show as receive slots before the answer.
  auto slots = b->transceivers();
  ASSERT_EQ(slots.size(), 2u) << slots.dump();
  EXPECT_EQ(slots[0]["kind"], "audio");
  EXPECT_EQ(slots[0]["direction"], "recvonly");
  EXPECT_EQ(slots[1]["kind"], "video");
  // Each slot already carries the mid of its section, by which the page finds it.
  for (unsigned i = 0; i < 2; ++i) {
    ASSERT_TRUE(slots[i]["mid"].is_string()) << slots.dump();
    EXPECT_NE(sdp.find("a=mid:" + slots[i]["mid"].get<std::string>() + "\r\n"), std::string::npos);
  }
  EXPECT_NE(slots[0]["mid"], slots[1]["mid"]);
  ASSERT_TRUE(b->set_track(1, TrackSource{"video", "test"}));
  ASSERT_TRUE(b->set_direction(1, "sendrecv"));
  answer_from_b();

  for (auto* r : {&ra, &rb})
    EXPECT_TRUE(r->wait_for(
        [](const std::string& e, const Json& p) { return is(e, p, "statechange", "connectionState", "connected"); }));
  EXPECT_TRUE(rb.wait_for([](const std::string& e, const Json& p) { return is(e, p, "track", "kind", "video"); }));
  EXPECT_TRUE(rb.wait_for([](const std::string& e, const Json& p) { return is(e, p, "track", "kind", "audio"); }));
  EXPECT_TRUE(rb.wait_for(is_frame)) << "no decoded video frame reached B";
  EXPECT_TRUE(rb.wait_for(is_audible)) << "no audio level above silence reached B";
  EXPECT_TRUE(ra.wait_for(is_frame)) << "no decoded video frame reached A";
  EXPECT_EQ(a->transceivers().size(), 2u) << a->transceivers().dump();
  EXPECT_EQ(b->transceivers().size(), 2u) << b->transceivers().dump();
  auto states = ra.connection_states();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), "connected");
  for (auto& s : states) EXPECT_NE(s, "failed");
  auto stats = await([&](Done d) { b->get_stats(d); });
  ASSERT_TRUE(stats) << stats.error();
  EXPECT_FALSE(stats->empty());

  // Silencing the received tone (a call on hold) and playing it again.
  std::string tone;
  {
    std::lock_guard lock(rb.mutex);
    for (auto& [e, p] : rb.events)
      if (is(e, p, "track", "kind", "audio")) tone = p["trackId"];
  }
  ASSERT_FALSE(tone.empty());
  ASSERT_TRUE(b->set_playback(tone, false));
  std::this_thread::sleep_for(600ms);
  const std::size_t silenced = rb.size();
  std::this_thread::sleep_for(1s);
  auto quiet = rb.levels_from(silenced);
  ASSERT_GE(quiet.size(), 3u);
  for (double level : quiet) EXPECT_LT(level, 0.001);
  ASSERT_TRUE(b->set_playback(tone, true));
  const std::size_t resumed = rb.size();
  std::this_thread::sleep_for(1s);
  auto heard = rb.levels_from(resumed);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](double level) { return level > 0.01; }));
  EXPECT_FALSE(b->set_playback("", false));
}

// After a first negotiation in which only A sends, B adds a section of its
// own (as a member starting to share a screen) and offers it; A answers from
// a slot made for it, and B's bars arrive decoded at A.
TEST_F(Peers, TheAnsweringSideRenegotiatesANewSection) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  ASSERT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  negotiate();
  ASSERT_TRUE(rb.wait_for(is_audible));
  EXPECT_EQ(ra.count("frame"), 0u);

  auto added = b->add_transceiver("video", "sendonly");
  ASSERT_TRUE(added) << added.error();
  ASSERT_TRUE(b->set_track((*added)["index"], TrackSource{"video", "test"}));
  auto offer = await([&](Done d) { b->create_offer(false, d); });
  ASSERT_TRUE(offer) << offer.error();
  ASSERT_TRUE(await([&](Done d) { b->set_local_description({"offer", (*offer)["sdp"]}, d); }));
  auto applied = await([&](Done d) { a->set_remote_description({"offer", (*offer)["sdp"]}, d); });
  ASSERT_TRUE(applied) << applied.error();
  auto answer = await([&](Done d) { a->create_answer(d); });
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_TRUE(await([&](Done d) { a->set_local_description({"answer", (*answer)["sdp"]}, d); }));
  auto done = await([&](Done d) { b->set_remote_description({"answer", (*answer)["sdp"]}, d); });
  ASSERT_TRUE(done) << done.error();
  EXPECT_TRUE(ra.wait_for(is_frame)) << "no decoded video frame reached A";
  EXPECT_EQ(a->transceivers().size(), 2u) << a->transceivers().dump();
}

TEST_F(Peers, BadDescriptionsAreClearErrorsAndTheConnectionGoesOn) {
  const std::pair<SessionDescription, std::string> cases[] = {
      {{"offer", "hello"}, "The session description is not valid SDP."},
      {{"offer", "v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n"},
       "The session description has no media sections."},
      {{"offer", "v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"},
       "Media section 0 of the session description has no ICE credentials."},
      {{"offer",
        "v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=ice-ufrag:x\r\n"},
       "Media section 0 of the session description has no DTLS fingerprint."},
      {{"bogus", "v=0"}, "Unknown session description type \"bogus\"."},
  };
  for (const auto& [description, text] : cases) {
    auto r = await([&](Done d) { b->set_remote_description(description, d); });
    ASSERT_FALSE(r) << description.sdp;
    EXPECT_EQ(r.error(), text);
  }
  // An answer where none was asked for is the engine's refusal, not a crash.
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  auto offer = await([&](Done d) { a->create_offer(false, d); });
  ASSERT_TRUE(offer);
  auto stray = await([&](Done d) { b->set_remote_description({"answer", (*offer)["sdp"]}, d); });
  EXPECT_FALSE(stray);
  // Nothing was lost: a good negotiation still connects.
  negotiate();
  EXPECT_TRUE(ra.wait_for(
      [](const std::string& e, const Json& p) { return is(e, p, "statechange", "connectionState", "connected"); }));
}

TEST_F(Peers, BadCandidatesAreRefused) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  EXPECT_EQ(a->add_ice_candidate({"hello", std::nullopt, 0u}).error(), "The ICE candidate is not valid.");
  EXPECT_EQ(a->add_ice_candidate({"candidate:1 1 UDP 1 1.2.3.4 5 typ host\r\na=x", std::nullopt, 0u}).error(),
            "The ICE candidate is not valid.");
  EXPECT_EQ(a->add_ice_candidate({"candidate:1 1 UDP 1 1.2.3.4 5 typ host", std::nullopt, 7u}).error(),
            "No media section 7 on this connection.");
  EXPECT_EQ(a->add_ice_candidate({"candidate:1 1 UDP 1 1.2.3.4 5 typ host", "nope", std::nullopt}).error(),
            "The ICE candidate names no known media section.");
  EXPECT_TRUE(a->add_ice_candidate({"", std::nullopt, std::nullopt}));  // end of candidates
}

TEST_F(Peers, BadTracksAndDirectionsAreRefused) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  EXPECT_EQ(a->add_transceiver("text", "sendrecv").error(), "A track is \"audio\" or \"video\".");
  EXPECT_EQ(a->add_transceiver("audio", "sideways").error(), "Unknown transceiver direction \"sideways\".");
  EXPECT_EQ(a->set_track(0, TrackSource{"audio", "/dev/zero"}).error(), "Unknown audio source \"/dev/zero\".");
  EXPECT_EQ(a->set_track(0, TrackSource{"video", "test"}).error(), "Transceiver 0 carries audio, not video.");
  EXPECT_EQ(a->set_track(5, TrackSource{"audio", "test"}).error(), "No transceiver 5 on this connection.");
  EXPECT_TRUE(a->set_direction(0, "sendonly"));
  EXPECT_EQ(a->transceivers()[0]["direction"], "sendonly");
  EXPECT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  EXPECT_EQ(a->transceivers()[0]["hasTrack"], true);
  EXPECT_TRUE(a->set_track(0, std::nullopt));
  EXPECT_EQ(a->transceivers()[0]["hasTrack"], false);
}

TEST_F(Peers, ClosingMidNegotiationAnswersEveryPendingOperationOnce) {
  ASSERT_TRUE(a->add_transceiver("video", "sendrecv"));
  ASSERT_TRUE(a->set_track(0, TrackSource{"video", "test"}));
  std::atomic<int> answered = 0;
  for (int i = 0; i < 5; ++i) a->create_offer(false, [&](auto) { ++answered; });
  a->get_stats([&](auto) { ++answered; });
  a->close();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(answered.load(), 6);
  auto after = await([&](Done d) { a->create_offer(false, d); });
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error(), kClosedText);
  EXPECT_EQ(a->add_ice_candidate({"candidate:1 1 UDP 1 1.2.3.4 5 typ host", std::nullopt, 0u}).error(), kClosedText);
  const auto events = ra.count("statechange") + ra.count("icecandidate");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(ra.count("statechange") + ra.count("icecandidate"), events);  // nothing after close
  a->close();                                                             // twice is harmless
}

// webrtcbin 1.22 cannot roll a local offer back: the refusal is a clear
// error, and the pending offer stays usable (the call engine's fallback is a
// fresh connection after its retries).
TEST_F(Peers, RollbackIsRefusedClearlyAndThePendingOfferStaysUsable) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  ASSERT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  auto offer = await([&](Done d) { a->create_offer(false, d); });
  ASSERT_TRUE(offer);
  auto local = await([&](Done d) { a->set_local_description({"offer", (*offer)["sdp"]}, d); });
  ASSERT_TRUE(local) << local.error();
  auto rolled = await([&](Done d) { a->set_local_description({"rollback", ""}, d); });
  ASSERT_FALSE(rolled);
  EXPECT_NE(rolled.error().find("rollback"), std::string::npos) << rolled.error();
  ASSERT_TRUE(await([&](Done d) { b->set_remote_description({"offer", (*offer)["sdp"]}, d); }));
  a_to_b.open();
  answer_from_b();
  EXPECT_TRUE(ra.wait_for(
      [](const std::string& e, const Json& p) { return is(e, p, "statechange", "connectionState", "connected"); }));
}

// Muting takes the microphone out of the sender (nothing reaches B, and the
// slot has no track); unmuting puts it back, and B hears it again on the same
// negotiated stream without a new negotiation.
TEST_F(Peers, AMutedMicrophoneFallsSilentAndComesBackWhenUnmuted) {
  ASSERT_TRUE(a->add_transceiver("audio", "sendrecv"));
  ASSERT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  negotiate();
  ASSERT_TRUE(rb.wait_for(is_audible));

  ASSERT_TRUE(a->set_track(0, std::nullopt));
  EXPECT_EQ(a->transceivers()[0]["hasTrack"], false);
  std::this_thread::sleep_for(500ms);  // what was under way drains
  const std::size_t muted = rb.size();
  std::this_thread::sleep_for(1s);
  for (double level : rb.levels_from(muted)) EXPECT_LT(level, 0.01) << "B still hears A after the mute";

  ASSERT_TRUE(a->set_track(0, TrackSource{"audio", "test"}));
  EXPECT_EQ(a->transceivers()[0]["hasTrack"], true);
  const std::size_t unmuted = rb.size();
  bool heard = false;
  for (int i = 0; i < 50 && !heard; ++i) {
    std::this_thread::sleep_for(100ms);
    for (double level : rb.levels_from(unmuted)) heard = heard || level > 0.01;
  }
  EXPECT_TRUE(heard) << "B does not hear A again after the unmute";
}

}  // namespace
}  // namespace media::webrtc
