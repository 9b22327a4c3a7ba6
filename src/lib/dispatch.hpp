#pragma once
#include "framework/app_handle.hpp"
#include "framework/invocation.hpp"

namespace app {

// The shell's command dispatcher: runs one call that passed the permission
// check. Returns false when no command has this name (the bridge then answers
// "Command {} not found").
bool dispatch(AppHandle& app, Invocation& call, Responder respond);

// The names of the commands the dispatcher knows, in table order.
const std::vector<std::string>& command_names();

}  // namespace app
