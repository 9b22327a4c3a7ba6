#pragma once
// One native WebRTC peer connection as the page's RTCPeerConnection stand-in
// drives it. Operations that wait on the engine answer through a callback,
// exactly once, from any thread; a connection closed meanwhile answers
// "The connection is closed.". Events (candidates, states, remote tracks,
// remote video frames) go to the sink given at creation, from any thread,
// and stop once `close` returns.
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json.hpp"

namespace media::webrtc {

inline constexpr std::string_view kClosedText = "The connection is closed.";

// "offer", "answer", "pranswer" or "rollback" and the SDP text.
struct SessionDescription {
  std::string type;
  std::string sdp;
};

struct IceCandidate {
  std::string candidate;  // "candidate:..." text; empty marks the end of candidates
  std::optional<std::string> sdp_mid;
  std::optional<unsigned> sdp_mline_index;
};

// Where a local track's media comes from: a native source, never page data.
//   audio: "microphone" (the sound server's default input, or `device`), "test" (a tone)
//   video: "camera" (/dev/video<device>), "screen" (the X display), "test" (bars)
struct TrackSource {
  std::string kind;    // "audio" or "video"
  std::string source;  // as above
  unsigned device = 0;
};

// The source a call sends for `requested`: while the camera is the synthetic
// test camera (development builds, ZENTROVA_ONE_CAMERA), a call's camera is
// the test bars, as there is no device behind it.
TrackSource source_to_send(TrackSource requested, bool synthetic_camera);

struct Configuration {
  std::vector<std::string> stun_urls;  // "stun:host:port"
  std::vector<std::string> turn_urls;  // "turn:user:pass@host:port"
  bool relay_only = false;             // iceTransportPolicy "relay"
  bool max_bundle = true;
};

using Done = std::function<void(std::expected<Json, std::string>)>;
using EventSink = std::function<void(std::string_view event, Json payload)>;

class PeerConnection {
 public:
  virtual ~PeerConnection() = default;

  virtual void create_offer(bool ice_restart, Done done) = 0;  // {type, sdp}
  virtual void create_answer(Done done) = 0;                   // {type, sdp}
  virtual void set_local_description(SessionDescription description, Done done) = 0;
  virtual void set_remote_description(SessionDescription description, Done done) = 0;
  virtual std::expected<void, std::string> add_ice_candidate(const IceCandidate& candidate) = 0;

  // A new transceiver ("audio"/"video", a direction text); answers its description.
  virtual std::expected<Json, std::string> add_transceiver(std::string_view kind, std::string_view direction) = 0;
  // Puts a native source on transceiver `index` (replacing what it sent), or none.
  virtual std::expected<void, std::string> set_track(unsigned index, std::optional<TrackSource> source) = 0;
  virtual std::expected<void, std::string> set_direction(unsigned index, std::string_view direction) = 0;
  virtual std::expected<void, std::string> set_configuration(const Configuration& configuration) = 0;
  // Plays a received audio track (by the id its "track" event gave), or
  // silences it (a call on hold); its level then reads as silence too.
  virtual std::expected<void, std::string> set_playback(std::string_view track_id, bool enabled) = 0;
  // [{index, mid, kind, direction, currentDirection, hasTrack, stopped}]
  virtual Json transceivers() = 0;
  // Standard-shaped reports: [{id, type, timestamp, ...camelCase fields}]
  virtual void get_stats(Done done) = 0;
  // Idempotent; answers pending operations with kClosedText and ends the media.
  virtual void close() = 0;
};

class PeerConnectionFactory {
 public:
  virtual ~PeerConnectionFactory() = default;
  virtual std::expected<std::unique_ptr<PeerConnection>, std::string> create(const Configuration& configuration,
                                                                             EventSink sink) = 0;
};

// The GStreamer engine (webrtcbin with libnice). `play_remote_audio` false
// discards received audio instead of playing it (tests without a sound server).
std::unique_ptr<PeerConnectionFactory> make_gst_factory(bool play_remote_audio = true);

// Checks an SDP text before the engine sees it; the error is the page's text.
std::expected<void, std::string> check_sdp(std::string_view type, std::string_view sdp);

}  // namespace media::webrtc
