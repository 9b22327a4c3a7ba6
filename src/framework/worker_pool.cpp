/*
 * Runs queued closures on a fixed set of threads that share one deque, one mutex and one condition
 * variable.
 */
#include "worker_pool.hpp"

#include <cstdio>
#include <exception>

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // The queue can be empty here only when stopping, so tasks queued before the destructor ran
      // are still carried out.
      if (tasks_.empty()) return;
      // Moved out so that the task runs with the mutex released and may itself call submit.
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "asynchronous task failed: %s\n", e.what());
    } catch (...) {
      std::fputs("asynchronous task failed\n", stderr);
    }
  }
}
