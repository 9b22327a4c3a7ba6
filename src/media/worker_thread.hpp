#pragma once
// A capture worker's thread. The body never lets an exception out: a failure
// is written as one line to standard error and the thread ends. Waiting for the
// end always has a bound; a worker that overstays it is left to end on its own.
#include <chrono>
#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace media {

// How long a command waits for a stopped worker to end.
inline constexpr std::chrono::seconds kWorkerStopTimeout{3};

class WorkerThread {
 public:
  // Signals the end of one thread; shared between the thread and its waiters.
  class Finish {
   public:
    void mark();
    bool wait_for(std::chrono::milliseconds limit);
    bool done();

   private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
  };

  // Starts `body` on a new thread. `what` names the worker in a failure line.
  // The error is the system's reason when no thread could be made.
  static std::expected<WorkerThread, std::string> spawn(std::string what, std::function<void()> body);

  WorkerThread(WorkerThread&&) noexcept = default;
  WorkerThread& operator=(WorkerThread&&) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  ~WorkerThread();  // lets go of a running thread without waiting

  // Waits up to `limit` for the thread to end, then joins it. False when it
  // overstayed: the thread is then let go (with a line on standard error) and
  // ends on its own.
  bool join_for(std::chrono::milliseconds limit = kWorkerStopTimeout);
  std::shared_ptr<Finish> finish() const { return finish_; }
  // Hands the thread to a short-lived joiner thread; returns at once.
  void join_in_background() &&;

 private:
  WorkerThread(std::string what, std::thread thread, std::shared_ptr<Finish> finish);
  std::string what_;
  std::thread thread_;
  std::shared_ptr<Finish> finish_;
};

}  // namespace media
