#pragma once
#include <span>

#include "lib/command_table.hpp"

namespace app {

// Builds the application (command table, plug-ins, port, states, dispatcher,
// set-up) and runs the event loop until it exits. Returns the exit status;
// fatal start-up errors print one line and return 101.
int run(int argc, char** argv, std::span<const RegisterCommands> registrations = shell_registrations());

}  // namespace app
