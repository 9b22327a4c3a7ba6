#pragma once
// Runs a task on the main thread: at once when the caller is the main thread
// (a queued task would wait for a main thread blocked on its answer), else
// queued to the event loop. A refusal (the event loop takes no more tasks,
// reported by post_to_main throwing) destroys the task unrun and gives the text.
#include <expected>
#include <functional>
#include <string>

#include "framework/app_handle.hpp"

namespace media {

std::expected<void, std::string> run_on_main_thread(AppHandle& app, std::function<void()> task);

}  // namespace media
