// The screen capture commands as the shell registers them: both run on the
// main thread; the capture itself runs on the screen worker.
#include "framework/command_table.hpp"
#include "screen_share/screen_share_commands.hpp"

namespace screen_share {
namespace {

std::expected<ScreenShareState*, std::string> managed(AppHandle& app) {
  if (auto* s = app.state().try_get<ScreenShareState>()) return s;
  return std::unexpected(std::string("state not managed for this command"));
}

}  // namespace

void register_commands(CommandTable& table) {
  table.add("start-screen-share", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
              auto state = managed(app);
              if (!state) return std::unexpected(state.error());
              return start_screen_share(app, **state);
            });
  table.add("stop-screen-share", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
              auto state = managed(app);
              if (!state) return std::unexpected(state.error());
              return stop_screen_share(**state);
            });
}

}  // namespace screen_share
