/*
 * Lets tests drive code that emits events and hands work to a main thread, without a real
 * application. An emitted event is stored under one mutex and wakes wait_for, while events and
 * count work on copies of the list. The same mutex guards the queued tasks, the spawned threads
 * and the switch that makes emits fail. The public fields are outside it, so a test should set the
 * main-thread mode before other threads use the handle.
 */
#pragma once
// An AppHandle for tests: records emitted events, runs main-thread tasks as
// the test chooses (inline, queued, dropped unrun, or refused), runs spawned
// work on threads it joins when destroyed.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/app_handle.hpp"

class FakeAppHandle : public AppHandle {
 public:
  enum class MainMode { inline_run, queue, drop, refuse };

  struct Event {
    std::string name;
    Json payload;
  };

  // The threads are moved out under the lock but joined without it, because running work may need
  // the mutex to emit. Joining in the body keeps every member alive until that work is done.
  ~FakeAppHandle() override {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(spawned_);
    }
    for (auto& t : threads) t.join();
  }

  void emit(std::string_view event, Json payload) override {
    {
      std::lock_guard lock(mutex_);
      // A failing emit stores nothing and wakes nobody; the guard frees the mutex as the exception
      // leaves.
      if (fail_emits_) throw std::runtime_error("the page is gone");
      events_.push_back({std::string(event), std::move(payload)});
    }
    changed_.notify_all();
  }

  void post_to_main(std::function<void()> fn) override {
    switch (main_mode) {
      case MainMode::inline_run:
        // Runs on the caller's thread without the mutex, so the task may itself emit.
        fn();
        return;
      case MainMode::queue: {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(fn));
        return;
      }
      case MainMode::drop:
        // Whatever the task captured is destroyed with it, which is how a waiting requester can
        // learn that it was cancelled.
        return;  // destroyed unrun
      case MainMode::refuse:
        throw std::runtime_error("runtime error: failed to send message to the webview");
    }
  }

  void spawn(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    spawned_.emplace_back(std::move(fn));
  }

  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return registry_; }
  const PackageInfo& package() const override { return package_; }
  // Only notes the code, so the test process goes on; -1 means that no exit was asked for.
  void exit(int code) override { exit_code = code; }

  // Runs the tasks queued by post_to_main (MainMode::queue); returns how many ran.
  int run_queued() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      // The tasks run outside the lock and may post again. Those new tasks wait for the next call
      // and are not in the returned count.
      tasks.swap(queued_);
    }
    for (auto& t : tasks) t();
    return static_cast<int>(tasks.size());
  }

  std::vector<Event> events(std::string_view name = {}) const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    for (const auto& e : events_)
      if (name.empty() || e.name == name) out.push_back(e);
    return out;
  }
  std::size_t count(std::string_view name) const { return events(name).size(); }

  // Waits (bounded) until at least `n` events named `name` were emitted.
  bool wait_for(std::string_view name, std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait, so events already stored count too. A timeout
    // gives false.
    return changed_.wait_for(lock, limit, [&] {
      std::size_t seen = 0;
      for (const auto& e : events_) seen += e.name == name;
      return seen >= n;
    });
  }

  void clear_events() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  void fail_emits(bool on) {
    std::lock_guard lock(mutex_);
    fail_emits_ = on;
  }

  MainMode main_mode = MainMode::inline_run;
  int exit_code = -1;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::deque<std::function<void()>> queued_;
  std::vector<std::thread> spawned_;
  bool fail_emits_ = false;
  StateRegistry registry_;
  PackageInfo package_{"Zentrova One", "1.3.9", "test-framework 0.1", "com.morlenix.zentrovaone"};
};
