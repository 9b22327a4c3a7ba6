// Placeholder bodies until native capture lands: every command refuses.
#include "media/media_commands.hpp"

namespace media {

struct CameraState {};
struct MicrophoneState {};

namespace {
CommandResult unavailable() { return std::unexpected(std::string("Camera and microphone capture are not built yet")); }
}  // namespace

std::shared_ptr<CameraState> make_camera_state() { return std::make_shared<CameraState>(); }
std::shared_ptr<MicrophoneState> make_microphone_state() { return std::make_shared<MicrophoneState>(); }

CommandResult list_cameras(AppHandle&) { return unavailable(); }
CommandResult start_camera(AppHandle&, CameraState&, std::uint32_t) { return unavailable(); }
CommandResult stop_camera(CameraState&) { return Json(nullptr); }
CommandResult get_camera_frame(CameraState&) { return std::unexpected(std::string("No camera frame available")); }
CommandResult list_microphones() { return unavailable(); }
CommandResult start_microphone(MicrophoneState&, std::uint64_t) { return std::unexpected(std::string("Microphone failed to start")); }
CommandResult stop_microphone(MicrophoneState&) { return Json(nullptr); }
CommandResult get_microphone_chunk(MicrophoneState&, std::optional<std::uint64_t>) { return Json(""); }

}  // namespace media

namespace media {
void register_backends(StateRegistry&) {}
}  // namespace media
