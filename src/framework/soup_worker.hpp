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
  ~SoupWorker();  // stops the loop; pending work is dropped
  SoupWorker(const SoupWorker&) = delete;
  SoupWorker& operator=(const SoupWorker&) = delete;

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
