#pragma once
// A thread of its own that runs a GLib main context with one libsoup session,
// so network work never runs on (or blocks) the main thread. Work is posted
// to it from any thread and runs there in order.
#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/gobject_ptr.hpp"

struct SoupWorkerOptions {
  // A PEM file of certificate authorities to trust instead of the system's.
  // Only tests set it (a local HTTPS server); verification is never turned off.
  std::string ca_file;
  std::string user_agent = "Zentrova One";
};

class SoupWorker {
 public:
  explicit SoupWorker(SoupWorkerOptions options = {});
  ~SoupWorker();  // stop()
  SoupWorker(const SoupWorker&) = delete;
  SoupWorker& operator=(const SoupWorker&) = delete;

  // Aborts the session's requests, runs the work already posted and the
  // callbacks of what was cancelled, and joins the thread. The worker stays a
  // valid object (for work still running on it) until it is destroyed.
  void stop();
  // Runs `fn` on the worker thread. `fn` must not throw.
  void post(std::function<void()> fn);
  // The session; use only on the worker thread.
  SoupSession* session() const { return session_.get(); }
  GMainContext* context() const { return context_; }

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  GPtr<SoupSession> session_;
  std::thread thread_;
};
