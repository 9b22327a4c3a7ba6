#pragma once
// Camera and microphone commands. States are created empty by the start-up
// and registered as managed state, camera first, then microphone.
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/app_handle.hpp"
#include "framework/command_table.hpp"
#include "framework/invocation.hpp"

namespace media {

struct CameraState;
struct MicrophoneState;

std::shared_ptr<CameraState> make_camera_state();
std::shared_ptr<MicrophoneState> make_microphone_state();

CommandResult list_cameras(AppHandle& app);
CommandResult start_camera(AppHandle& app, CameraState& state, std::uint32_t index);
CommandResult stop_camera(CameraState& state);
// Quit's first step: no more events, and the worker is asked to end (stop_camera then waits for it).
void quit_camera(CameraState& state);
CommandResult get_camera_frame(CameraState& state);

CommandResult list_microphones();
CommandResult start_microphone(MicrophoneState& state, std::uint64_t index);
CommandResult stop_microphone(MicrophoneState& state);
CommandResult get_microphone_chunk(MicrophoneState& state, std::optional<std::uint64_t> chunk_size);

}  // namespace media

namespace media {
// Registers the four camera and four microphone commands.
void register_commands(CommandTable& table);

// Wires the capture back-ends (V4L2 or the synthetic camera, PulseAudio,
// X11 screen) into managed state. Called once by the start-up.
void register_backends(StateRegistry& state);
}  // namespace media
