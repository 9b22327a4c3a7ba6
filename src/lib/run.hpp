#pragma once

namespace app {

// Builds the application (plug-ins, port, states, dispatcher, set-up) and runs
// the event loop until it exits. Returns the exit status.
int run(int argc, char** argv);

}  // namespace app
