// The native peer connection on GStreamer's webrtcbin (libnice ICE, DTLS-SRTP),
// Opus for audio and VP8 for video. One pipeline per connection: local
// sources are small encoder bins linked into webrtcbin's sink pads; each
// received stream is decoded; audio plays through the sound server (or is
// discarded) with its level measured, video is turned into JPEG frame texts
// kept newest-only for the page.
#define GST_USE_UNSTABLE_API
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>
#include <gst/webrtc/webrtc.h>

#include <atomic>
#include <cmath>
#include <sstream>
#include <map>
#include <mutex>
#include <set>

#include "media/frame_text.hpp"
#include "media/webrtc/peer_connection.hpp"

namespace media::webrtc {
namespace {

// Joins texts and numbers (g++ 12 has no <format>).
template <class... T>
std::string text_of(const T&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

std::string enum_nick(GType type, int value) {
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(type));
  GEnumValue* v = g_enum_get_value(klass, value);
  std::string out = v ? v->value_nick : "unknown";
  g_type_class_unref(klass);
  return out;
}

std::string camel(std::string_view name) {
  std::string out;
  bool up = false;
  for (char c : name) {
    if (c == '-' || c == '_') {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

Json gvalue_json(const GValue* value) {
  GType t = G_VALUE_TYPE(value);
  if (t == G_TYPE_BOOLEAN) return static_cast<bool>(g_value_get_boolean(value));
  if (t == G_TYPE_INT) return g_value_get_int(value);
  if (t == G_TYPE_UINT) return g_value_get_uint(value);
  if (t == G_TYPE_INT64) return g_value_get_int64(value);
  if (t == G_TYPE_UINT64) return g_value_get_uint64(value);
  if (t == G_TYPE_DOUBLE) return g_value_get_double(value);
  if (t == G_TYPE_STRING) return g_value_get_string(value) ? Json(g_value_get_string(value)) : Json(nullptr);
  if (G_TYPE_IS_ENUM(t)) return enum_nick(t, g_value_get_enum(value));
  return nullptr;
}

const char* direction_nick_of(GstWebRTCRTPTransceiverDirection d) {
  switch (d) {
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY:
      return "sendonly";
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY:
      return "recvonly";
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV:
      return "sendrecv";
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE:
      return "inactive";
    default:
      return "";
  }
}

std::optional<GstWebRTCRTPTransceiverDirection> direction_of(std::string_view d) {
  if (d == "sendonly") return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY;
  if (d == "recvonly") return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY;
  if (d == "sendrecv") return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV;
  if (d == "inactive") return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE;
  return std::nullopt;
}

// The encoder bin of a native source, ending in a ghost pad "src" of RTP.
// Only fixed texts and a formatted device number go into the description.
// `payload` is the RTP payload type the transceiver negotiates for the codec.
std::expected<std::string, std::string> source_description(const TrackSource& s, unsigned payload) {
  if (s.kind == "audio") {
    std::string src;
    if (s.source == "test")
      src = "audiotestsrc is-live=true wave=sine freq=440 volume=0.3";
    else if (s.source == "microphone")
      src = "pulsesrc";
    else
      return std::unexpected("Unknown audio source \"" + s.source.substr(0, 32) + "\".");
    return src +
           " ! audioconvert ! audioresample ! queue max-size-time=100000000 leaky=downstream"
           " ! valve name=gate drop=false ! opusenc bitrate=64000 ! rtpopuspay pt=" +
           std::to_string(payload);
  }
  if (s.kind == "video") {
    std::string src;
    if (s.source == "test")
      src = "videotestsrc is-live=true pattern=smpte";
    else if (s.source == "camera")
      src = text_of("v4l2src device=/dev/video", s.device);
    else if (s.source == "screen")
      src = "ximagesrc use-damage=false";
    else
      return std::unexpected("Unknown video source \"" + s.source.substr(0, 32) + "\".");
    return src +
           " ! videoconvert ! videoscale ! videorate ! video/x-raw,width=640,height=360,framerate=30/1"
           " ! queue max-size-buffers=2 leaky=downstream"
           " ! vp8enc deadline=1 cpu-used=8 target-bitrate=900000 keyframe-max-dist=60"
           " ! rtpvp8pay picture-id-mode=15-bit pt=" +
           std::to_string(payload);
  }
  return std::unexpected(std::string("A track is \"audio\" or \"video\"."));
}

struct Sender {
  GstPad* webrtc_pad = nullptr;  // request pad of webrtcbin (owned ref)
  GstElement* bin = nullptr;     // the current source bin, or nullptr
  unsigned payload = 0;          // the codec's RTP payload type on this transceiver
  std::string offered_mid;       // the remote offer's mid of the section it was made for
  std::string description;       // what `bin` was made from
  bool parked = false;           // `bin` is a microphone kept running but sending nothing (muted)
};

inline constexpr unsigned kOpusPayload = 111;
inline constexpr unsigned kVp8Payload = 96;

// The payload type a remote media section gives `codec` ("OPUS", "VP8"), if any.
std::optional<unsigned> payload_of(const GstSDPMedia* media, std::string_view codec) {
  for (guint i = 0; i < gst_sdp_media_attributes_len(media); ++i) {
    const GstSDPAttribute* a = gst_sdp_media_get_attribute(media, i);
    if (!a->key || std::string_view(a->key) != "rtpmap" || !a->value) continue;
    std::string_view value = a->value;  // "<pt> <codec>/<rate>[/<channels>]"
    auto space = value.find(' ');
    if (space == std::string_view::npos || space == 0 || space > 3) continue;
    std::string_view name = value.substr(space + 1);
    name = name.substr(0, name.find('/'));
    if (name.size() != codec.size() || !std::equal(name.begin(), name.end(), codec.begin(), [](char x, char y) {
          return std::toupper(static_cast<unsigned char>(x)) == y;
        }))
      continue;
    unsigned pt = 0;
    for (char c : value.substr(0, space)) {
      if (c < '0' || c > '9') return std::nullopt;
      pt = pt * 10 + static_cast<unsigned>(c - '0');
    }
    if (pt >= 96 && pt <= 127) return pt;
  }
  return std::nullopt;
}

// The VP8 depayloader asks for a key frame with "all-headers" set, which the
// RTP session sends as a full intra request (FIR) whenever the codec's caps
// carry "ccm fir", and webrtcbin 1.22 takes those caps from its own offer even
// when the answer left "ccm fir" out. The relay never agreed to FIR and does not
// answer one, so the picture never came. A picture-loss indication (PLI) is what
// both sides negotiate ("nack pli") and what a receiver that lost the picture
// should send: the request goes upstream without "all-headers".
GstPadProbeReturn ask_for_picture_loss(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CUSTOM_UPSTREAM || !gst_video_event_is_force_key_unit(event))
    return GST_PAD_PROBE_OK;
  GstClockTime running_time = GST_CLOCK_TIME_NONE;
  gboolean all_headers = false;
  guint count = 0;
  if (!gst_video_event_parse_upstream_force_key_unit(event, &running_time, &all_headers, &count) || !all_headers)
    return GST_PAD_PROBE_OK;
  GST_PAD_PROBE_INFO_DATA(info) = gst_video_event_new_upstream_force_key_unit(running_time, false, count);
  gst_event_unref(event);
  return GST_PAD_PROBE_OK;
}

class Core;

struct PromiseTag {
  std::weak_ptr<Core> core;
  std::uint64_t id;
  enum class Kind { offer, answer, set_description, stats } kind;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(EventSink sink, bool play_audio) : sink_(std::move(sink)), play_audio_(play_audio) {}

  std::expected<void, std::string> start(const Configuration& config) {
    pipeline_ = gst_pipeline_new(nullptr);
    webrtc_ = gst_element_factory_make("webrtcbin", nullptr);
    if (!pipeline_ || !webrtc_) return std::unexpected(std::string("The WebRTC engine is not installed."));
    gst_bin_add(GST_BIN(pipeline_), webrtc_);
    if (auto r = configure(config); !r) return r;
    g_signal_connect(webrtc_, "on-negotiation-needed", G_CALLBACK(+[](GstElement*, gpointer self) {
                       static_cast<Core*>(self)->emit("negotiationneeded", Json::object());
                     }),
                     this);
    g_signal_connect(webrtc_, "on-ice-candidate", G_CALLBACK(+[](GstElement*, guint mline, gchar* cand, gpointer self) {
                       static_cast<Core*>(self)->on_candidate(mline, cand);
                     }),
                     this);
    for (const char* prop : {"notify::connection-state", "notify::ice-connection-state", "notify::ice-gathering-state",
                             "notify::signaling-state"})
      g_signal_connect(webrtc_, prop, G_CALLBACK(+[](GObject*, GParamSpec* spec, gpointer self) {
                         static_cast<Core*>(self)->on_state(g_param_spec_get_name(spec));
                       }),
                       this);
    g_signal_connect(
        webrtc_, "pad-added",
        G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer self) { static_cast<Core*>(self)->on_pad(pad); }), this);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_));
    gst_bus_set_sync_handler(
        bus,
        +[](GstBus*, GstMessage* m, gpointer self) {
          static_cast<Core*>(self)->on_message(m);
          return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
      return std::unexpected(std::string("The WebRTC engine failed to start."));
    return {};
  }

  std::expected<void, std::string> configure(const Configuration& config) {
    if (!config.stun_urls.empty()) {
      std::string url = config.stun_urls.front();
      if (url.starts_with("stun:") && !url.starts_with("stun://")) url = "stun://" + url.substr(5);
      g_object_set(webrtc_, "stun-server", url.c_str(), nullptr);
    } else {
      g_object_set(webrtc_, "stun-server", nullptr, nullptr);
    }
    for (std::string url : config.turn_urls) {
      if (url.starts_with("turn:") && !url.starts_with("turn://")) url = "turn://" + url.substr(5);
      gboolean ok = false;
      g_signal_emit_by_name(webrtc_, "add-turn-server", url.c_str(), &ok);
      if (!ok) return std::unexpected(std::string("A TURN server address was not accepted."));
    }
    g_object_set(webrtc_, "bundle-policy",
                 config.max_bundle ? GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE : GST_WEBRTC_BUNDLE_POLICY_BALANCED,
                 "ice-transport-policy",
                 config.relay_only ? GST_WEBRTC_ICE_TRANSPORT_POLICY_RELAY : GST_WEBRTC_ICE_TRANSPORT_POLICY_ALL,
                 nullptr);
    return {};
  }

  void emit(std::string_view event, Json payload) {
    std::lock_guard lock(emit_mutex_);
    if (!closed_) sink_(event, std::move(payload));
  }

  // ---- operations that answer through a promise ----
  void run_promise(PromiseTag::Kind kind, Done done, const std::function<void(GstPromise*)>& start) {
    std::uint64_t id;
    {
      std::lock_guard lock(mutex_);
      if (closed_) {
        done(std::unexpected(std::string(kClosedText)));
        return;
      }
      id = ++next_id_;
      pending_.emplace(id, std::move(done));
    }
    auto* tag = new PromiseTag{weak_from_this(), id, kind};
    GstPromise* promise = gst_promise_new_with_change_func(
        +[](GstPromise* p, gpointer data) {
          auto* t = static_cast<PromiseTag*>(data);
          if (auto core = t->core.lock()) core->on_reply(*t, p);
        },
        tag, +[](gpointer data) { delete static_cast<PromiseTag*>(data); });
    start(promise);
    gst_promise_unref(promise);
  }

  std::optional<Done> take(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(id);
    if (it == pending_.end()) return std::nullopt;
    Done done = std::move(it->second);
    pending_.erase(it);
    return done;
  }

  void on_reply(const PromiseTag& tag, GstPromise* promise) {
    auto done = take(tag.id);
    if (!done) return;
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
      (*done)(std::unexpected(std::string(closed_ ? kClosedText : "The WebRTC engine did not answer.")));
      return;
    }
    const GstStructure* reply = gst_promise_get_reply(promise);
    GError* error = nullptr;
    if (reply && gst_structure_has_field(reply, "error")) {
      gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
      std::string text = error ? error->message : "The WebRTC engine refused the operation.";
      if (error) g_error_free(error);
      (*done)(std::unexpected(text));
      return;
    }
    switch (tag.kind) {
      case PromiseTag::Kind::offer:
      case PromiseTag::Kind::answer: {
        const char* field = tag.kind == PromiseTag::Kind::offer ? "offer" : "answer";
        GstWebRTCSessionDescription* desc = nullptr;
        if (reply) gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
        if (!desc) {
          (*done)(std::unexpected(text_of("The WebRTC engine could not create an ", field, ".")));
          return;
        }
        gchar* text = gst_sdp_message_as_text(desc->sdp);
        Json out = {{"type", field}, {"sdp", text}};
        g_free(text);
        gst_webrtc_session_description_free(desc);
        (*done)(std::move(out));
        return;
      }
      case PromiseTag::Kind::set_description:
        (*done)(Json(nullptr));
        return;
      case PromiseTag::Kind::stats:
        (*done)(stats_json(reply));
        return;
    }
  }

  static Json stats_json(const GstStructure* reply) {
    Json reports = Json::array();
    if (!reply) return reports;
    gst_structure_foreach(
        reply,
        +[](GQuark field, const GValue* value, gpointer data) -> gboolean {
          if (G_VALUE_TYPE(value) != GST_TYPE_STRUCTURE) return true;
          const GstStructure* s = gst_value_get_structure(value);
          Json report = {{"id", g_quark_to_string(field)}};
          gst_structure_foreach(
              s,
              +[](GQuark name, const GValue* v, gpointer out) -> gboolean {
                Json j = gvalue_json(v);
                if (!j.is_null()) (*static_cast<Json*>(out))[camel(g_quark_to_string(name))] = std::move(j);
                return true;
              },
              &report);
          static_cast<Json*>(data)->push_back(std::move(report));
          return true;
        },
        &reports);
    return reports;
  }

  // webrtcbin 1.22 leaves a sending section out of an offer until its
  // source's caps are known, so an offer waits (at most 3 s) for them.
  void wait_for_source_caps() {
    for (int tries = 0; tries < 150; ++tries) {
      bool ready = true;
      {
        std::lock_guard lock(mutex_);
        for (auto& [index, sender] : senders_)
          if (sender.bin && sender.webrtc_pad && !gst_pad_has_current_caps(sender.webrtc_pad)) ready = false;
      }
      if (ready) return;
      g_usleep(20000);
    }
  }

  void create(bool offer, Done done) {
    wait_for_source_caps();
    run_promise(offer ? PromiseTag::Kind::offer : PromiseTag::Kind::answer, std::move(done), [&](GstPromise* p) {
      g_signal_emit_by_name(webrtc_, offer ? "create-offer" : "create-answer", nullptr, p);
    });
  }

  void set_description(bool local, const SessionDescription& d, Done done) {
    if (auto ok = check_sdp(d.type, d.sdp); !ok) {
      done(std::unexpected(ok.error()));
      return;
    }
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new(&message);
    if (d.type != "rollback") {
      gst_sdp_message_free(message);
      message = nullptr;
      if (gst_sdp_message_new_from_text(d.sdp.c_str(), &message) != GST_SDP_OK) {
        done(std::unexpected(std::string("The session description is not valid SDP.")));
        return;
      }
    }
    GstWebRTCSDPType type = d.type == "offer"      ? GST_WEBRTC_SDP_TYPE_OFFER
                            : d.type == "answer"   ? GST_WEBRTC_SDP_TYPE_ANSWER
                            : d.type == "pranswer" ? GST_WEBRTC_SDP_TYPE_PRANSWER
                                                   : GST_WEBRTC_SDP_TYPE_ROLLBACK;
    // Before a remote offer is applied, each of its sections that no
    // transceiver serves yet gets a "recvonly" one (with its sink pad), so
    // the page can fill it with a track before answering.
    if (!local && type == GST_WEBRTC_SDP_TYPE_OFFER) prepare_slots(message);
    if (!local && type != GST_WEBRTC_SDP_TYPE_ROLLBACK) keep_remote_ids(message);
    GstWebRTCSessionDescription* desc = gst_webrtc_session_description_new(type, message);
    run_promise(PromiseTag::Kind::set_description, std::move(done), [&](GstPromise* p) {
      g_signal_emit_by_name(webrtc_, local ? "set-local-description" : "set-remote-description", desc, p);
    });
    gst_webrtc_session_description_free(desc);
  }

  // webrtcbin 1.22 makes the transceivers of a remote offer only when the
  // answer is made; the page must see them (and fill them) before that, as a
  // browser shows them. So each media section of the offer that no
  // transceiver serves yet gets a "recvonly" one of its kind now, which
  // webrtcbin then associates with that section.
  void prepare_slots(const GstSDPMessage* offer) {
    auto list = all_transceivers();
    std::size_t existing = list.size();
    for (auto* t : list) gst_object_unref(t);
    const guint sections = gst_sdp_message_medias_len(offer);
    for (guint i = existing; i < sections; ++i) {
      const GstSDPMedia* section = gst_sdp_message_get_media(offer, i);
      std::string_view media = gst_sdp_media_get_media(section);
      if (media != "audio" && media != "video") continue;
      // The slot takes the offer's payload type for the codec: codec
      // preferences with another one would make webrtcbin answer "inactive".
      auto made = add_transceiver(media, "recvonly", payload_of(section, media == "audio" ? "OPUS" : "VP8"));
      const char* mid = gst_sdp_media_get_attribute_val(section, "mid");
      if (made && mid) {
        std::lock_guard lock(mutex_);
        senders_[(*made)["index"].get<unsigned>()].offered_mid = mid;
      }
    }
  }

  void stats(Done done) {
    run_promise(PromiseTag::Kind::stats, std::move(done),
                [&](GstPromise* p) { g_signal_emit_by_name(webrtc_, "get-stats", nullptr, p); });
  }

  // ---- transceivers and tracks ----
  std::vector<GstWebRTCRTPTransceiver*> all_transceivers() {
    std::vector<GstWebRTCRTPTransceiver*> out;
    GArray* array = nullptr;
    g_signal_emit_by_name(webrtc_, "get-transceivers", &array);
    if (!array) return out;
    for (guint i = 0; i < array->len; ++i) {
      auto* t = g_array_index(array, GstWebRTCRTPTransceiver*, i);
      out.push_back(GST_WEBRTC_RTP_TRANSCEIVER(gst_object_ref(t)));
    }
    g_array_unref(array);
    return out;
  }

  std::size_t all_transceivers_count() {
    auto list = all_transceivers();
    for (auto* t : list) gst_object_unref(t);
    return list.size();
  }

  Json describe(unsigned index, GstWebRTCRTPTransceiver* t) {
    gchar* mid = nullptr;
    GstWebRTCRTPTransceiverDirection dir, current;
    GstWebRTCKind kind = GST_WEBRTC_KIND_UNKNOWN;
    guint mline = 0;
    g_object_get(t, "mid", &mid, "direction", &dir, "current-direction", &current, "kind", &kind, "mlineindex", &mline,
                 nullptr);
    Json j = {{"index", index},
              {"mid", mid ? Json(mid) : Json(nullptr)},
              {"kind", kind == GST_WEBRTC_KIND_AUDIO   ? "audio"
                       : kind == GST_WEBRTC_KIND_VIDEO ? "video"
                                                       : ""},
              {"direction", direction_nick_of(dir)},
              {"currentDirection", current ? Json(direction_nick_of(current)) : Json(nullptr)},
              {"hasTrack", false},
              {"stopped", false}};
    g_free(mid);
    std::lock_guard lock(mutex_);
    if (auto it = senders_.find(index); it != senders_.end()) {
      j["hasTrack"] = it->second.bin != nullptr && !it->second.parked;
      // webrtcbin gives a slot its mid only with the answer; the page finds
      // the slots of an offer by their mids before that, as a browser shows.
      if (j["mid"].is_null() && !it->second.offered_mid.empty()) j["mid"] = it->second.offered_mid;
    }
    return j;
  }

  Json transceivers() {
    Json out = Json::array();
    auto list = all_transceivers();
    for (unsigned i = 0; i < list.size(); ++i) {
      out.push_back(describe(i, list[i]));
      gst_object_unref(list[i]);
    }
    // webrtcbin 1.22 makes the transceivers of a remote offer only with the
    // answer; until then the offer's sections are shown as the receive slots
    // a browser would show, and a track put into one takes its sink pad.
    for (auto& slot : pending_slots(list.size())) out.push_back(std::move(slot));
    return out;
  }

  std::vector<Json> pending_slots(std::size_t from) {
    std::vector<Json> out;
    GstWebRTCSessionDescription* remote = nullptr;
    g_object_get(webrtc_, "pending-remote-description", &remote, nullptr);
    if (!remote) return out;
    if (remote->type == GST_WEBRTC_SDP_TYPE_OFFER)
      for (guint i = from; i < gst_sdp_message_medias_len(remote->sdp); ++i) {
        const GstSDPMedia* m = gst_sdp_message_get_media(remote->sdp, i);
        const char* mid = gst_sdp_media_get_attribute_val(m, "mid");
        bool has_track;
        {
          std::lock_guard lock(mutex_);
          auto it = senders_.find(i);
          has_track = it != senders_.end() && it->second.bin && !it->second.parked;
        }
        out.push_back(Json{{"index", i},
                           {"mid", mid ? Json(mid) : Json(nullptr)},
                           {"kind", gst_sdp_media_get_media(m)},
                           {"direction", has_track ? "sendrecv" : "recvonly"},
                           {"currentDirection", nullptr},
                           {"hasTrack", has_track},
                           {"stopped", false}});
      }
    gst_webrtc_session_description_free(remote);
    return out;
  }

  std::expected<Json, std::string> add_transceiver(std::string_view kind, std::string_view direction,
                                                   std::optional<unsigned> payload = std::nullopt) {
    auto dir = direction_of(direction);
    if (!dir) return std::unexpected("Unknown transceiver direction \"" + std::string(direction).substr(0, 32) + "\".");
    if (kind != "audio" && kind != "video") return std::unexpected(std::string("A track is \"audio\" or \"video\"."));
    const bool audio = kind == "audio";
    const unsigned pt = payload.value_or(audio ? kOpusPayload : kVp8Payload);
    const std::string caps_text =
        audio ? text_of("application/x-rtp,media=audio,encoding-name=OPUS,payload=", pt, ",clock-rate=48000")
              : text_of("application/x-rtp,media=video,encoding-name=VP8,payload=", pt, ",clock-rate=90000");
    // The transceiver is made by requesting its sink pad, so the pad and the
    // transceiver are one from the start. webrtcbin 1.22 never gives a later
    // pad request to a transceiver made by "add-transceiver" (its match on
    // codec preferences is inverted: only caps that do NOT fit bind), and
    // the second transceiver it makes instead puts the media on an extra
    // m-line the far side does not decode.
    GstCaps* caps = gst_caps_from_string(caps_text.c_str());
    GstPadTemplate* templ = gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(webrtc_), "sink_%u");
    GstPad* pad = gst_element_request_pad(webrtc_, templ, nullptr, caps);
    GstWebRTCRTPTransceiver* t = nullptr;
    if (pad) g_object_get(pad, "transceiver", &t, nullptr);
    if (!t) {
      gst_caps_unref(caps);
      if (pad) {
        gst_element_release_request_pad(webrtc_, pad);
        gst_object_unref(pad);
      }
      return std::unexpected(std::string("The WebRTC engine refused a new transceiver."));
    }
    g_object_set(t, "direction", *dir, "codec-preferences", caps, nullptr);
    gst_caps_unref(caps);
    auto list = all_transceivers();
    unsigned index = 0;
    for (unsigned i = 0; i < list.size(); ++i) {
      if (list[i] == t) index = i;
      gst_object_unref(list[i]);
    }
    {
      std::lock_guard lock(mutex_);
      senders_[index].webrtc_pad = pad;
      senders_[index].payload = pt;
    }
    Json j = describe(index, t);
    gst_object_unref(t);
    return j;
  }

  GstWebRTCRTPTransceiver* transceiver(unsigned index) {
    GstWebRTCRTPTransceiver* t = nullptr;
    g_signal_emit_by_name(webrtc_, "get-transceiver", static_cast<gint>(index), &t);
    return t;
  }

  std::expected<void, std::string> set_direction(unsigned index, std::string_view direction) {
    auto dir = direction_of(direction);
    if (!dir) return std::unexpected("Unknown transceiver direction \"" + std::string(direction).substr(0, 32) + "\".");
    GstWebRTCRTPTransceiver* t = transceiver(index);
    if (!t) return std::unexpected(text_of("No transceiver ", index, " on this connection."));
    g_object_set(t, "direction", *dir, nullptr);
    gst_object_unref(t);
    return {};
  }

  std::expected<void, std::string> set_track(unsigned index, std::optional<TrackSource> source) {
    std::string description;
    if (source) {
      unsigned payload = source->kind == "audio" ? kOpusPayload : kVp8Payload;
      {
        std::lock_guard lock(mutex_);
        if (auto it = senders_.find(index); it != senders_.end() && it->second.payload) payload = it->second.payload;
      }
      auto d = source_description(*source, payload);
      if (!d) return std::unexpected(d.error());
      description = *d;
    }
    GstWebRTCKind kind = GST_WEBRTC_KIND_UNKNOWN;
    if (GstWebRTCRTPTransceiver* t = transceiver(index)) {
      g_object_get(t, "kind", &kind, nullptr);
      gst_object_unref(t);
    } else {
      bool found = false;
      for (auto& slot : pending_slots(all_transceivers_count()))
        if (slot["index"] == index) {
          found = true;
          kind = slot["kind"] == "audio" ? GST_WEBRTC_KIND_AUDIO : GST_WEBRTC_KIND_VIDEO;
        }
      if (!found) return std::unexpected(text_of("No transceiver ", index, " on this connection."));
    }
    if (source && ((kind == GST_WEBRTC_KIND_AUDIO) != (source->kind == "audio")) && kind != GST_WEBRTC_KIND_UNKNOWN)
      return std::unexpected(text_of("Transceiver ", index, " carries ",
                                     kind == GST_WEBRTC_KIND_AUDIO ? "audio" : "video", ", not ", source->kind, "."));

    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string(kClosedText));
    Sender& sender = senders_[index];
    // A muted microphone stays in place and only stops sending: a new source
    // would start another RTP stream (payloader state, sequence numbers and
    // time stamps from scratch) in the middle of the negotiated one, and the
    // far side never played it. Unmuting opens the gate again.
    const bool audio_source = kind == GST_WEBRTC_KIND_AUDIO || (source && source->kind == "audio");
    if (sender.bin && audio_source && (!source || (sender.parked && description == sender.description))) {
      if (GstElement* gate = gst_bin_get_by_name(GST_BIN(sender.bin), "gate")) {
        g_object_set(gate, "drop", !source, nullptr);
        gst_object_unref(gate);
        sender.parked = !source;
        return {};
      }
    }
    if (sender.bin) {  // take the old source out
      // webrtcbin holds a source's buffers back until its section is
      // negotiated; a flush releases that push so the source can stop.
      GstElement* old = sender.bin;
      sender.bin = nullptr;
      GstPad* src = gst_element_get_static_pad(old, "src");
      gst_pad_send_event(sender.webrtc_pad, gst_event_new_flush_start());
      gst_pad_unlink(src, sender.webrtc_pad);
      gst_object_unref(src);
      gst_element_set_locked_state(old, true);
      gst_element_set_state(old, GST_STATE_NULL);
      gst_bin_remove(GST_BIN(pipeline_), old);
      gst_pad_send_event(sender.webrtc_pad, gst_event_new_flush_stop(false));
      sender.parked = false;
    }
    if (!source) return {};
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), true, &error);
    if (!bin) {
      std::string text = text_of("The ", source->kind, " source could not be made: ", error ? error->message : "");
      if (error) g_error_free(error);
      return std::unexpected(text);
    }
    if (!sender.webrtc_pad) {
      // A transceiver webrtcbin made itself has no sink pad; a pad request
      // only counts when webrtcbin gives it that same transceiver.
      GstWebRTCRTPTransceiver* wanted = transceiver(index);
      std::string name = text_of("sink_", index);
      GstPad* pad = gst_element_request_pad_simple(webrtc_, name.c_str());
      GstWebRTCRTPTransceiver* got = nullptr;
      if (pad) g_object_get(pad, "transceiver", &got, nullptr);
      const bool bound = pad && got && got == wanted;
      if (got) gst_object_unref(got);
      if (wanted) gst_object_unref(wanted);
      if (!bound) {
        if (pad) {
          gst_element_release_request_pad(webrtc_, pad);
          gst_object_unref(pad);
        }
        gst_object_unref(bin);
        return std::unexpected(text_of("Transceiver ", index, " cannot take a track."));
      }
      sender.webrtc_pad = pad;
    }
    gst_bin_add(GST_BIN(pipeline_), bin);
    GstPad* src = gst_element_get_static_pad(bin, "src");
    GstPadLinkReturn linked = gst_pad_link(src, sender.webrtc_pad);
    gst_object_unref(src);
    if (linked != GST_PAD_LINK_OK) {
      gst_element_set_state(bin, GST_STATE_NULL);
      gst_bin_remove(GST_BIN(pipeline_), bin);
      return std::unexpected(text_of("Transceiver ", index, " cannot take this track."));
    }
    gst_element_sync_state_with_parent(bin);
    sender.bin = bin;
    sender.description = description;
    return {};
  }

  std::expected<void, std::string> add_candidate(const IceCandidate& c) {
    if (c.candidate.empty()) return {};  // end of candidates: nothing to tell libnice
    if (!c.candidate.starts_with("candidate:") || c.candidate.size() > 1024 ||
        c.candidate.find_first_of("\r\n", 0) != std::string::npos)
      return std::unexpected(std::string("The ICE candidate is not valid."));
    std::optional<unsigned> mline = c.sdp_mline_index;
    auto list = all_transceivers();
    if (!mline && c.sdp_mid) {
      for (auto* t : list) {
        gchar* mid = nullptr;
        guint index = 0;
        g_object_get(t, "mid", &mid, "mlineindex", &index, nullptr);
        if (mid && *c.sdp_mid == mid) mline = index;
        g_free(mid);
      }
    }
    for (auto* t : list) gst_object_unref(t);
    if (!mline) return std::unexpected(std::string("The ICE candidate names no known media section."));
    if (*mline >= std::max<std::size_t>(list.size(), remote_sections()))
      return std::unexpected(text_of("No media section ", *mline, " on this connection."));
    g_signal_emit_by_name(webrtc_, "add-ice-candidate", *mline, c.candidate.c_str());
    return {};
  }

  std::size_t remote_sections() {
    GstWebRTCSessionDescription* remote = nullptr;
    g_object_get(webrtc_, "current-remote-description", &remote, nullptr);
    if (!remote) g_object_get(webrtc_, "pending-remote-description", &remote, nullptr);
    if (!remote) return 0;
    std::size_t n = gst_sdp_message_medias_len(remote->sdp);
    gst_webrtc_session_description_free(remote);
    return n;
  }

  // ---- events from the engine ----
  void on_candidate(guint mline, const char* candidate) {
    Json j = {{"candidate", candidate}, {"sdpMLineIndex", mline}, {"sdpMid", nullptr}};
    if (GstWebRTCRTPTransceiver* t = transceiver(mline)) {
      gchar* mid = nullptr;
      g_object_get(t, "mid", &mid, nullptr);
      if (mid) j["sdpMid"] = mid;
      g_free(mid);
      gst_object_unref(t);
    }
    emit("icecandidate", std::move(j));
  }

  void on_state(std::string_view changed) {
    GstWebRTCPeerConnectionState pc;
    GstWebRTCICEConnectionState ice;
    GstWebRTCICEGatheringState gathering;
    GstWebRTCSignalingState signaling;
    g_object_get(webrtc_, "connection-state", &pc, "ice-connection-state", &ice, "ice-gathering-state", &gathering,
                 "signaling-state", &signaling, nullptr);
    Json j = {{"changed", camel(changed)},
              {"connectionState", enum_nick(GST_TYPE_WEBRTC_PEER_CONNECTION_STATE, pc)},
              {"iceConnectionState", enum_nick(GST_TYPE_WEBRTC_ICE_CONNECTION_STATE, ice)},
              {"iceGatheringState", enum_nick(GST_TYPE_WEBRTC_ICE_GATHERING_STATE, gathering)},
              {"signalingState", enum_nick(GST_TYPE_WEBRTC_SIGNALING_STATE, signaling)}};
    emit("statechange", std::move(j));
    if (changed == "ice-gathering-state" && gathering == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE)
      emit("icecandidate", Json{{"candidate", nullptr}});
  }

  // The remote track id and stream id that the remote description gives the
  // media section, "remote-<mid>" when it names none. Read from the ids kept
  // when the description was set: this runs on a streaming thread, and
  // webrtcbin's description properties take its connection lock, which an
  // operation in progress (setting the answer while the far side's media
  // already flows) can hold while it waits on that very thread.
  std::pair<std::string, std::string> remote_ids(guint mline, const std::string& mid) {
    std::lock_guard lock(mutex_);
    if (auto it = remote_msids_.find(mline); it != remote_msids_.end()) return it->second;
    return {"remote-" + mid, "remote-stream"};
  }

  // Keeps the (track id, stream id) each section of a remote description names by "msid".
  void keep_remote_ids(const GstSDPMessage* remote) {
    std::map<guint, std::pair<std::string, std::string>> ids;
    for (guint i = 0; i < gst_sdp_message_medias_len(remote); ++i) {
      const char* msid = gst_sdp_media_get_attribute_val(gst_sdp_message_get_media(remote, i), "msid");
      if (!msid) continue;
      std::string_view text = msid;
      auto space = text.find(' ');
      if (space == std::string_view::npos) continue;
      ids[i] = {std::string(text.substr(space + 1)), std::string(text.substr(0, space))};
    }
    std::lock_guard lock(mutex_);
    remote_msids_ = std::move(ids);
  }

  void on_pad(GstPad* pad) {
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
    GstWebRTCRTPTransceiver* t = nullptr;
    g_object_get(pad, "transceiver", &t, nullptr);
    std::string mid;
    guint mline = 0;
    GstWebRTCKind kind = GST_WEBRTC_KIND_UNKNOWN;
    if (t) {
      gchar* m = nullptr;
      g_object_get(t, "mid", &m, "mlineindex", &mline, "kind", &kind, nullptr);
      if (m) mid = m;
      g_free(m);
      gst_object_unref(t);
    }
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps) {
      const char* media = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
      if (media) kind = std::string_view(media) == "audio" ? GST_WEBRTC_KIND_AUDIO : GST_WEBRTC_KIND_VIDEO;
      gst_caps_unref(caps);
    }
    auto [track_id, stream_id] = remote_ids(mline, mid);
    const bool audio = kind == GST_WEBRTC_KIND_AUDIO;
    // Only Opus and VP8 are negotiated, so the chain names its depayloader
    // and decoder. (A "decodebin" here would link late, and the bin's ghost
    // sink pad would then land on the converter after it, which refuses RTP:
    // the link fails and webrtcbin's receive path stops on "not-linked".)
    std::string chain = audio ? std::string(
                                    "queue ! rtpopusdepay ! opusdec plc=true ! audioconvert ! audioresample"
                                    " ! volume name=gain ! level interval=200000000 post-messages=true ! ") +
                                    (play_audio_ ? "pulsesink sync=false" : "fakesink sync=false")
                              : "queue ! rtpvp8depay name=depay request-keyframe=true wait-for-keyframe=true ! vp8dec"
                                " ! videoconvert ! videoscale ! videorate max-rate=30"
                                " ! jpegenc quality=70 ! appsink name=frames max-buffers=1 drop=true sync=false";
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(chain.c_str(), true, &error);
    if (!bin) {
      if (error) g_error_free(error);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (closed_) {
        gst_object_unref(bin);
        return;
      }
      track_of_bin_[GST_OBJECT_NAME(bin)] = track_id;
      if (audio) {
        GstElement* gain = gst_bin_get_by_name(GST_BIN(bin), "gain");
        g_object_set(gain, "mute", silenced_.contains(track_id), nullptr);
        if (auto old = gain_of_track_.find(track_id); old != gain_of_track_.end()) gst_object_unref(old->second);
        gain_of_track_[track_id] = gain;
      }
    }
    gst_bin_add(GST_BIN(pipeline_), bin);
    if (!audio) {
      GstElement* depay = gst_bin_get_by_name(GST_BIN(bin), "depay");
      GstPad* depay_sink = gst_element_get_static_pad(depay, "sink");
      gst_pad_add_probe(depay_sink, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, ask_for_picture_loss, nullptr, nullptr);
      gst_object_unref(depay_sink);
      gst_object_unref(depay);
      GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "frames");
      auto* info = new std::pair<std::weak_ptr<Core>, std::string>(weak_from_this(), track_id);
      GstAppSinkCallbacks callbacks{};
      callbacks.new_sample = +[](GstAppSink* s, gpointer data) -> GstFlowReturn {
        auto* i = static_cast<std::pair<std::weak_ptr<Core>, std::string>*>(data);
        GstSample* sample = gst_app_sink_pull_sample(s);
        if (!sample) return GST_FLOW_EOS;
        if (auto core = i->first.lock()) core->on_frame(i->second, sample);
        gst_sample_unref(sample);
        return GST_FLOW_OK;
      };
      gst_app_sink_set_callbacks(
          GST_APP_SINK(sink), &callbacks, info,
          +[](gpointer data) { delete static_cast<std::pair<std::weak_ptr<Core>, std::string>*>(data); });
      gst_object_unref(sink);
    }
    GstPad* sinkpad = gst_element_get_static_pad(bin, "sink");
    const GstPadLinkReturn linked = gst_pad_link(pad, sinkpad);
    gst_object_unref(sinkpad);
    if (linked != GST_PAD_LINK_OK) {
      emit("mediaerror", Json{{"message", text_of("The received ", audio ? "audio" : "video", " cannot be decoded.")}});
      gst_element_set_state(bin, GST_STATE_NULL);
      gst_bin_remove(GST_BIN(pipeline_), bin);
      return;
    }
    gst_element_sync_state_with_parent(bin);
    emit("track", Json{{"mid", mid},
                       {"mlineIndex", mline},
                       {"kind", audio ? "audio" : "video"},
                       {"trackId", track_id},
                       {"streamIds", Json::array({stream_id})}});
  }

  std::expected<void, std::string> set_playback(std::string_view track_id, bool enabled) {
    if (track_id.empty() || track_id.size() > 256) return std::unexpected(std::string("A track id is needed."));
    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string(kClosedText));
    const std::string id(track_id);
    // Kept for a track whose media has not arrived yet, too.
    if (enabled)
      silenced_.erase(id);
    else
      silenced_.insert(id);
    if (auto it = gain_of_track_.find(id); it != gain_of_track_.end())
      g_object_set(it->second, "mute", !enabled, nullptr);
    return {};
  }

  void on_frame(const std::string& track_id, GstSample* sample) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    int width = 0, height = 0;
    if (GstCaps* caps = gst_sample_get_caps(sample)) {
      const GstStructure* s = gst_caps_get_structure(caps, 0);
      gst_structure_get_int(s, "width", &width);
      gst_structure_get_int(s, "height", &height);
    }
    std::string text = frame_text(std::span<const std::uint8_t>(map.data, map.size));
    gst_buffer_unmap(buffer, &map);
    emit("frame", Json{{"trackId", track_id}, {"width", width}, {"height", height}, {"frame", std::move(text)}});
  }

  void on_message(GstMessage* m) {
    if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ELEMENT) {
      const GstStructure* s = gst_message_get_structure(m);
      if (!s || !gst_structure_has_name(s, "level")) return;
      const GValue* rms = gst_structure_get_value(s, "rms");
      if (!rms) return;
      double db = -100;
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the level element still posts a GValueArray
          if (G_VALUE_HOLDS(rms, g_value_array_get_type())) {
        GValueArray* values = static_cast<GValueArray*>(g_value_get_boxed(rms));
        if (values && values->n_values > 0) db = g_value_get_double(g_value_array_get_nth(values, 0));
      }
      else G_GNUC_END_IGNORE_DEPRECATIONS if (GST_VALUE_HOLDS_LIST(rms) && gst_value_list_get_size(rms) > 0) {
        db = g_value_get_double(gst_value_list_get_value(rms, 0));
      }
      // The bin that holds the level element names the track.
      std::string track;
      for (GstObject* o = GST_MESSAGE_SRC(m); o; o = GST_OBJECT_PARENT(o)) {
        std::lock_guard lock(mutex_);
        if (auto it = track_of_bin_.find(GST_OBJECT_NAME(o)); it != track_of_bin_.end()) {
          track = it->second;
          break;
        }
      }
      if (track.empty()) return;
      const double level = std::clamp(std::pow(10.0, db / 20.0), 0.0, 1.0);
      emit("audiolevel", Json{{"trackId", track}, {"audioLevel", level}});
    } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gst_message_parse_error(m, &error, nullptr);
      emit("mediaerror", Json{{"message", error ? error->message : "media error"}});
      if (error) g_error_free(error);
    }
  }

  void close() {
    std::map<std::uint64_t, Done> pending;
    {
      std::lock_guard emit_lock(emit_mutex_);
      std::lock_guard lock(mutex_);
      if (closed_) return;
      closed_ = true;
      pending.swap(pending_);
    }
    for (auto& [id, done] : pending) done(std::unexpected(std::string(kClosedText)));
    if (webrtc_) g_signal_handlers_disconnect_by_data(webrtc_, this);
    // Sources go first: an offer still being made then finds unlinked pads
    // (webrtcbin 1.22 spins on caps queries into a source that is stopping).
    // The whole pipeline then stops at once, which also releases pushes that
    // webrtcbin holds back until a section is negotiated.
    for (auto& [index, sender] : senders_)
      if (sender.bin) {
        GstPad* src = gst_element_get_static_pad(sender.bin, "src");
        gst_pad_send_event(sender.webrtc_pad, gst_event_new_flush_start());
        gst_pad_unlink(src, sender.webrtc_pad);
        gst_object_unref(src);
        sender.bin = nullptr;
      }
    if (pipeline_) {
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_));
      gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
      gst_object_unref(bus);
    }
    for (auto& [index, sender] : senders_)
      if (sender.webrtc_pad) {
        gst_element_release_request_pad(webrtc_, sender.webrtc_pad);
        gst_object_unref(sender.webrtc_pad);
      }
    senders_.clear();
    for (auto& [id, gain] : gain_of_track_) gst_object_unref(gain);
    gain_of_track_.clear();
    if (pipeline_) gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    webrtc_ = nullptr;
  }

  bool closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  EventSink sink_;
  bool play_audio_;
  GstElement* pipeline_ = nullptr;
  GstElement* webrtc_ = nullptr;
  std::mutex emit_mutex_;  // held while an event is delivered, so close waits for it
  std::mutex mutex_;
  bool closed_ = false;
  std::uint64_t next_id_ = 0;
  std::map<std::uint64_t, Done> pending_;
  std::map<unsigned, Sender> senders_;
  std::map<std::string, std::string> track_of_bin_;
  std::map<std::string, GstElement*> gain_of_track_;                   // received audio's volume element (owned ref)
  std::set<std::string> silenced_;                                     // received audio tracks the page silenced
  std::map<guint, std::pair<std::string, std::string>> remote_msids_;  // section → (track id, stream id)
};

class GstPeerConnection final : public PeerConnection {
 public:
  explicit GstPeerConnection(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  ~GstPeerConnection() override { core_->close(); }
  GstPeerConnection(const GstPeerConnection&) = delete;
  GstPeerConnection& operator=(const GstPeerConnection&) = delete;

  void create_offer(bool ice_restart, Done done) override {
    // webrtcbin 1.22 has no ICE-restart option; the layer above replaces the
    // connection instead (see the README). The flag is accepted and ignored.
    (void)ice_restart;
    if (closed(done)) return;
    core_->create(true, std::move(done));
  }
  void create_answer(Done done) override {
    if (closed(done)) return;
    core_->create(false, std::move(done));
  }
  void set_local_description(SessionDescription d, Done done) override {
    if (closed(done)) return;
    core_->set_description(true, d, std::move(done));
  }
  void set_remote_description(SessionDescription d, Done done) override {
    if (closed(done)) return;
    core_->set_description(false, d, std::move(done));
  }
  std::expected<void, std::string> add_ice_candidate(const IceCandidate& c) override {
    if (core_->closed()) return std::unexpected(std::string(kClosedText));
    return core_->add_candidate(c);
  }
  std::expected<Json, std::string> add_transceiver(std::string_view kind, std::string_view direction) override {
    if (core_->closed()) return std::unexpected(std::string(kClosedText));
    return core_->add_transceiver(kind, direction);
  }
  std::expected<void, std::string> set_track(unsigned index, std::optional<TrackSource> source) override {
    if (core_->closed()) return std::unexpected(std::string(kClosedText));
    return core_->set_track(index, std::move(source));
  }
  std::expected<void, std::string> set_direction(unsigned index, std::string_view direction) override {
    if (core_->closed()) return std::unexpected(std::string(kClosedText));
    return core_->set_direction(index, direction);
  }
  std::expected<void, std::string> set_configuration(const Configuration& c) override {
    if (core_->closed()) return std::unexpected(std::string(kClosedText));
    return core_->configure(c);
  }
  std::expected<void, std::string> set_playback(std::string_view track_id, bool enabled) override {
    return core_->set_playback(track_id, enabled);
  }
  Json transceivers() override { return core_->closed() ? Json::array() : core_->transceivers(); }
  void get_stats(Done done) override {
    if (closed(done)) return;
    core_->stats(std::move(done));
  }
  void close() override { core_->close(); }

 private:
  bool closed(Done& done) {
    if (!core_->closed()) return false;
    done(std::unexpected(std::string(kClosedText)));
    return true;
  }
  std::shared_ptr<Core> core_;
};

class GstFactory final : public PeerConnectionFactory {
 public:
  explicit GstFactory(bool play_audio) : play_audio_(play_audio) {}
  std::expected<std::unique_ptr<PeerConnection>, std::string> create(const Configuration& config,
                                                                     EventSink sink) override {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
    auto core = std::make_shared<Core>(std::move(sink), play_audio_);
    if (auto started = core->start(config); !started) {
      core->close();
      return std::unexpected(started.error());
    }
    return std::make_unique<GstPeerConnection>(std::move(core));
  }

 private:
  bool play_audio_;
};

}  // namespace

std::unique_ptr<PeerConnectionFactory> make_gst_factory(bool play_remote_audio) {
  return std::make_unique<GstFactory>(play_remote_audio);
}

}  // namespace media::webrtc
