// One native peer connection driven by JSON lines, for tests that join it to
// a signalling server written in another language (the test media relay).
//
// In (stdin), one object a line:
//   {"op":"remote","type":"offer"|"answer","sdp":...}  an offer is answered at
//       once; its receive-only audio/video sections first get the test tone
//       and bars and turn "sendonly" at the first offer (as a member
//       publishing its microphone and camera would)
//   {"op":"candidate","candidate":...,"sdpMid":...,"sdpMLineIndex":...}
//   {"op":"close"}
// Out (stdout), one object a line: {"event":"answer","sdp":...},
//   {"event":"published","kind":...,"trackId":...}, {"event":"error","message":...}
//   and the connection's events ({"event":"icecandidate"|"statechange"|"track"|
//   "frame"|"audiolevel"|"mediaerror", ...}; a frame without its picture).
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>

#include "media/webrtc/peer_connection.hpp"

namespace {

std::mutex out_mutex;

void print(Json j) {
  std::lock_guard lock(out_mutex);
  std::cout << j.dump() << std::endl;
}

void fail(std::string_view text) { print(Json{{"event", "error"}, {"message", text}}); }

std::expected<Json, std::string> wait(const std::function<void(media::webrtc::Done)>& op) {
  auto promise = std::make_shared<std::promise<std::expected<Json, std::string>>>();
  auto future = promise->get_future();
  auto once = std::make_shared<std::once_flag>();
  op([promise, once](std::expected<Json, std::string> r) {
    std::call_once(*once, [&] { promise->set_value(std::move(r)); });
  });
  return future.get();
}

void answer(media::webrtc::PeerConnection& pc, const std::string& sdp, bool first) {
  auto applied = wait([&](auto done) { pc.set_remote_description({"offer", sdp}, done); });
  if (!applied) return fail(applied.error());
  for (auto& t : pc.transceivers()) {
    if (!first) break;
    if (t["direction"] != "recvonly" || t["hasTrack"] == true) continue;
    const std::string kind = t["kind"];
    if (kind != "audio" && kind != "video") continue;
    const unsigned index = t["index"];
    if (auto set = pc.set_track(index, media::webrtc::TrackSource{kind, "test"}); !set) return fail(set.error());
    if (auto dir = pc.set_direction(index, "sendonly"); !dir) return fail(dir.error());
    print(Json{{"event", "published"}, {"kind", kind}, {"index", index}, {"mid", t["mid"]}});
  }
  auto made = wait([&](auto done) { pc.create_answer(done); });
  if (!made) return fail(made.error());
  auto local = wait([&](auto done) { pc.set_local_description({"answer", (*made)["sdp"]}, done); });
  if (!local) return fail(local.error());
  print(Json{{"event", "answer"}, {"sdp", (*made)["sdp"]}});
  print(Json{{"event", "transceivers"}, {"list", pc.transceivers()}});
}

}  // namespace

int main() {
  auto factory = media::webrtc::make_gst_factory(false);
  auto made = factory->create({}, [](std::string_view event, Json payload) {
    if (event == "frame") payload.erase("frame");
    payload["event"] = event;
    print(std::move(payload));
  });
  if (!made) {
    fail(made.error());
    return 1;
  }
  auto& pc = **made;
  std::string line;
  bool first = true;
  while (std::getline(std::cin, line)) {
    Json in = Json::parse(line, nullptr, false);
    if (!in.is_object() || !in["op"].is_string()) {
      fail("Not a JSON object with an \"op\".");
      continue;
    }
    const std::string op = in["op"];
    if (op == "close") break;
    if (op == "remote" && in["sdp"].is_string()) {
      if (in["type"] == "offer")
        answer(pc, in["sdp"], std::exchange(first, false));
      else if (auto r = wait([&](auto done) { pc.set_remote_description({"answer", in["sdp"]}, done); }); !r)
        fail(r.error());
    } else if (op == "candidate" && in["candidate"].is_string()) {
      media::webrtc::IceCandidate c{in["candidate"], std::nullopt, std::nullopt};
      if (in["sdpMid"].is_string()) c.sdp_mid = in["sdpMid"].get<std::string>();
      if (in["sdpMLineIndex"].is_number_unsigned()) c.sdp_mline_index = in["sdpMLineIndex"].get<unsigned>();
      if (auto r = pc.add_ice_candidate(c); !r) fail(r.error());
    } else {
      fail("Unknown op \"" + op.substr(0, 32) + "\".");
    }
  }
  pc.close();
  return 0;
}
