// Checks an SDP text from the page (or from the relay through the page)
// before the engine parses it, so a malformed one is a clear error on that
// connection and never reaches webrtcbin's own parser half-formed.
#include <gst/sdp/sdp.h>

#include <array>
#include <string>

#include "media/webrtc/peer_connection.hpp"

namespace media::webrtc {

namespace {
constexpr std::size_t kMaxSdpBytes = 256 * 1024;
constexpr std::array<std::string_view, 4> kTypes = {"offer", "answer", "pranswer", "rollback"};
}  // namespace

// The cheap tests on type, size and prefix come first, so only a plausible text is parsed. An
// empty result means the description passed.
std::expected<void, std::string> check_sdp(std::string_view type, std::string_view sdp) {
  bool known = false;
  for (auto t : kTypes) known = known || t == type;
  if (!known) return std::unexpected("Unknown session description type \"" + std::string(type).substr(0, 32) + "\".");
  // A rollback returns here, so its text is neither checked nor parsed.
  if (type == "rollback") return {};
  if (sdp.size() > kMaxSdpBytes) return std::unexpected(std::string("The session description is too large."));
  // The parser gets a C string and would stop at the first NUL, leaving whatever follows it
  // unchecked; such a text is refused whole.
  if (sdp.find('\0') != std::string_view::npos || !sdp.starts_with("v=0"))
    return std::unexpected(std::string("The session description is not valid SDP."));
  GstSDPMessage* message = nullptr;
  if (gst_sdp_message_new_from_text(std::string(sdp).c_str(), &message) != GST_SDP_OK || !message)
    return std::unexpected(std::string("The session description is not valid SDP."));
  // From here on a problem is noted in `fault` instead of returned, so each path reaches the one
  // call that frees the message.
  std::string fault;
  if (!gst_sdp_message_get_origin(message) || !gst_sdp_message_get_origin(message)->sess_id)
    fault = "The session description has no origin line.";
  else if (gst_sdp_message_medias_len(message) == 0)
    fault = "The session description has no media sections.";
  // Ends at the first faulty section; sections are numbered from 0 in the error. The ICE user
  // fragment and the fingerprint may each stand in the section or once at session level, where
  // they cover every section, so a section fails only if both places lack them.
  for (guint i = 0; fault.empty() && i < gst_sdp_message_medias_len(message); ++i) {
    const GstSDPMedia* m = gst_sdp_message_get_media(message, i);
    const char* media = gst_sdp_media_get_media(m);
    const char* proto = gst_sdp_media_get_proto(m);
    if (!media || !proto || gst_sdp_media_formats_len(m) == 0)
      fault = "Media section " + std::to_string(i) + " of the session description is incomplete.";
    else if (!gst_sdp_media_get_attribute_val(m, "ice-ufrag") &&
             !gst_sdp_message_get_attribute_val(message, "ice-ufrag"))
      fault = "Media section " + std::to_string(i) + " of the session description has no ICE credentials.";
    else if (!gst_sdp_media_get_attribute_val(m, "fingerprint") &&
             !gst_sdp_message_get_attribute_val(message, "fingerprint"))
      fault = "Media section " + std::to_string(i) + " of the session description has no DTLS fingerprint.";
  }
  gst_sdp_message_free(message);
  if (!fault.empty()) return std::unexpected(fault);
  return {};
}

}  // namespace media::webrtc
