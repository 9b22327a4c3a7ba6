/*
 * Runs a body on its own thread and lets the owner wait for its end with a time limit, which
 * std::thread's own join cannot do. Thread and owner share a Finish: the thread marks it as its
 * last step, and join_for() waits on it before the real join. An owner that stops waiting detaches
 * the thread, and the shared Finish stays valid for it.
 */
#include "media/worker_thread.hpp"

#include <cstdio>
#include <exception>
#include <system_error>

#include "framework/text.hpp"

namespace media {

void WorkerThread::Finish::mark() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

bool WorkerThread::Finish::wait_for(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate covers a mark() that came before the wait as well as spurious wake-ups.
  return changed_.wait_for(lock, limit, [&] { return done_; });
}

bool WorkerThread::Finish::done() {
  std::lock_guard lock(mutex_);
  return done_;
}

WorkerThread::WorkerThread(std::string what, std::thread thread, std::shared_ptr<Finish> finish)
    : what_(std::move(what)), thread_(std::move(thread)), finish_(std::move(finish)) {}

std::expected<WorkerThread, std::string> WorkerThread::spawn(std::string what, std::function<void()> body) {
  auto finish = std::make_shared<Finish>();
  try {
    std::thread thread([what, body = std::move(body), finish]() noexcept {
      try {
        body();
      } catch (const std::exception& e) {
        std::fputs(concat(what, " failed: ", e.what(), "\n").c_str(), stderr);
      } catch (...) {
        std::fputs(concat(what, " failed\n").c_str(), stderr);
      }
      finish->mark();
    });
    return WorkerThread(std::move(what), std::move(thread), std::move(finish));
  } catch (const std::system_error& e) {
    return std::unexpected(std::string(e.what()));
  }
}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    // Assigning to a std::thread that is still joinable ends the program, so the old one is let go
    // first.
    if (thread_.joinable()) thread_.detach();
    what_ = std::move(other.what_);
    thread_ = std::move(other.thread_);
    finish_ = std::move(other.finish_);
  }
  return *this;
}

WorkerThread::~WorkerThread() {
  if (thread_.joinable()) thread_.detach();
}

bool WorkerThread::join_for(std::chrono::milliseconds limit) {
  if (!thread_.joinable()) return true;
  if (!finish_->wait_for(limit)) {
    std::fputs(concat(what_, " did not end in time; it is left to end on its own\n").c_str(), stderr);
    thread_.detach();
    return false;
  }
  thread_.join();  // the body has returned; this is only the thread's exit
  return true;
}

void WorkerThread::join_in_background() && {
  if (!thread_.joinable()) return;
  // The handle is shared so that it survives a failed start of the joiner. Held by the lambda
  // alone, it would be destroyed while joinable, which ends the program.
  auto held = std::make_shared<std::thread>(std::move(thread_));
  try {
    std::thread([held] { held->join(); }).detach();
  } catch (const std::system_error&) {
    held->detach();  // no joiner: the worker still ends on its own once it sees its flag
  }
}

}  // namespace media
