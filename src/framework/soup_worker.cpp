/*
 * Runs one libsoup session on a thread with its own GLib main context. The constructor waits until
 * the session exists, so posted work can use it. stop() posts the abort and the quit to the same
 * context, then joins, so it must be called from another thread.
 */
#include "soup_worker.hpp"

#include <cstdio>
#include <exception>
#include <future>

SoupWorker::SoupWorker(SoupWorkerOptions options)
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  std::promise<void> ready;
  auto started = ready.get_future();
  thread_ = std::thread([this, options = std::move(options), &ready] {
    // Asynchronous operations started on this thread then deliver their callbacks to this context,
    // not to the main thread's.
    g_main_context_push_thread_default(context_);
    session_.reset(soup_session_new_with_options("user-agent", options.user_agent.c_str(), nullptr));
    if (!options.ca_file.empty()) {
      GError* error = nullptr;
      GTlsDatabase* db = g_tls_file_database_new(options.ca_file.c_str(), &error);
      if (db) {
        soup_session_set_tls_database(session_.get(), db);
        g_object_unref(db);
      } else {
        // An unreadable trust file trusts nothing: every TLS connection fails.
        g_clear_error(&error);
        GTlsDatabase* empty = g_tls_file_database_new("/dev/null", nullptr);
        soup_session_set_tls_database(session_.get(), empty);
        if (empty) g_object_unref(empty);
      }
    }
    ready.set_value();
    g_main_loop_run(loop_);
    // Cancelled operations finish their callbacks here, on the context that
    // started them, while the session is still there for work queued behind.
    auto drain = [this] {
      while (g_main_context_iteration(context_, FALSE)) {
      }
    };
    // The first pass runs callbacks while the session exists; the second runs whatever its release
    // queued.
    drain();
    session_.reset();
    drain();
    g_main_context_pop_thread_default(context_);
  });
  started.wait();
}

SoupWorker::~SoupWorker() {
  stop();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void SoupWorker::stop() {
  // Makes a second stop harmless, such as the destructor's after an explicit one.
  if (!thread_.joinable()) return;
  post([this] {
    soup_session_abort(session_.get());
    g_main_loop_quit(loop_);
  });
  thread_.join();
}

void SoupWorker::post(std::function<void()> fn) {
  // The heap copy outlives this call; the destroy callback frees it after the run.
  auto* box = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      context_, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        // An exception must not unwind through GLib's C frames.
        try {
          (*static_cast<std::function<void()>*>(data))();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "Network worker task failed: %s\n", e.what());
        } catch (...) {
          std::fputs("Network worker task failed\n", stderr);
        }
        return G_SOURCE_REMOVE;
      },
      box, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}
