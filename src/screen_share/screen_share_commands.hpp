#pragma once
// Screen capture commands. The state is created empty by the start-up.
#include <memory>

#include "framework/app_handle.hpp"
#include "framework/command_table.hpp"
#include "framework/invocation.hpp"

namespace screen_share {

struct ScreenShareState;

std::shared_ptr<ScreenShareState> make_screen_share_state();

CommandResult start_screen_share(AppHandle& app, ScreenShareState& state);
CommandResult stop_screen_share(ScreenShareState& state);
// Quit, in two steps: close the event outlet and raise the stop flag (at once),
// then stop and wait, within the bounded wait, for the worker to end.
void quit_screen_share(ScreenShareState& state);
void finish_screen_share(ScreenShareState& state);

// Registers "start-screen-share" and "stop-screen-share".
void register_commands(CommandTable& table);

}  // namespace screen_share
