#include "media/main_thread_dispatch.hpp"

#include <glib.h>

#include <exception>

namespace media {

std::expected<void, std::string> run_on_main_thread(AppHandle& app, std::function<void()> task) {
  // The thread that runs the GTK main loop owns the default main context.
  if (g_main_context_is_owner(g_main_context_default())) {
    task();
    return {};
  }
  try {
    app.post_to_main(std::move(task));
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  return {};
}

}  // namespace media
