#pragma once
// What Quit does once the main loop has ended and before the application is
// torn down: every capture worker is asked to stop and its events are shut off,
// every download is cancelled (each removes its temporary file), then the
// capture workers are joined within their bounded waits. The asynchronous
// runtime is joined afterwards by the application itself.
#include "framework/app_handle.hpp"

namespace app {

void quit_services(AppHandle& app);

// The moment Quit is chosen, on the main thread: an open file dialog closes and
// its command answers as cancelled (its nested loop would otherwise keep the main
// loop from ending), later dialogs answer so at once, and every download stops.
void begin_quit(AppHandle& app);

}  // namespace app
