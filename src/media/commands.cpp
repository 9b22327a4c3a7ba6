// The camera and microphone commands as the shell registers them. Each runs on
// the main thread and hands its capture work to a worker of its own.
#include "framework/command_table.hpp"
#include "media/media_commands.hpp"
#include "media/webrtc/rtc_commands.hpp"

namespace media {
namespace {

// Finds a command's state by its type and turns a missing one into an error, so the command
// answers with a text instead of following a null pointer.
template <class T>
std::expected<T*, std::string> managed(AppHandle& app) {
  if (auto* s = app.state().try_get<T>()) return s;
  return std::unexpected(std::string("state not managed for this command"));
}

}  // namespace

// The handlers are thin adapters: they read the arguments first, then look up the state, and
// answer with the first failure. A bad index is therefore reported even when the state is missing
// too.
void register_commands(CommandTable& table) {
  // Needs no managed state: this overload takes its camera library from the installed back-ends.
  table.add("list-cameras", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) { return list_cameras(app); });
  table.add("start-camera", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              // Read as a 32-bit number, the type start_camera takes; the microphone index below
              // is read as 64 bits.
              auto index = a.u32("index");
              if (!index) return std::unexpected(index.error());
              auto state = managed<CameraState>(app);
              if (!state) return std::unexpected(state.error());
              // The first star opens the result, the second follows the pointer to the state,
              // which the application's registry still holds.
              return start_camera(app, **state, *index);
            });
  table.add("stop-camera", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
              auto state = managed<CameraState>(app);
              if (!state) return std::unexpected(state.error());
              return stop_camera(**state);
            });
  table.add("get-camera-frame", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
              auto state = managed<CameraState>(app);
              if (!state) return std::unexpected(state.error());
              return get_camera_frame(**state);
            });
  // Uses neither the application nor any managed state, so it can answer before a MicrophoneState
  // exists.
  table.add("list-microphones", RunsOn::main_thread,
            [](AppHandle&, const Invocation&, const CommandArgs&) { return list_microphones(); });
  table.add("start-microphone", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto index = a.u64("index");
              if (!index) return std::unexpected(index.error());
              auto state = managed<MicrophoneState>(app);
              if (!state) return std::unexpected(state.error());
              return start_microphone(**state, *index);
            });
  table.add("stop-microphone", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
              auto state = managed<MicrophoneState>(app);
              if (!state) return std::unexpected(state.error());
              return stop_microphone(**state);
            });
  table.add("get-microphone-chunk", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              // The check below is for a failed read of the argument. What was read is passed on
              // as it is, and get_microphone_chunk deals with a size that was left out.
              auto size = a.optional_u64("chunkSize");
              if (!size) return std::unexpected(size.error());
              auto state = managed<MicrophoneState>(app);
              if (!state) return std::unexpected(state.error());
              return get_microphone_chunk(**state, *size);
            });
  // Adds the WebRTC commands to the same table, so a caller registers them along with the capture
  // commands.
  webrtc::register_rtc_commands(table);
}

}  // namespace media
