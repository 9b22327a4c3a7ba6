#pragma once
// An application handle for plug-in tests: events are recorded, main-thread
// work runs at once on the caller's thread, spawned work on threads joined at
// the end. Plus a helper that calls a plug-in command and waits for its answer.
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/app_handle.hpp"
#include "framework/plugin.hpp"

class PluginTestApp final : public AppHandle {
 public:
  ~PluginTestApp() override {
    for (auto& t : threads_) t.join();
  }
  void emit(std::string_view event, Json payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), std::move(payload));
  }
  void post_to_main(std::function<void()> fn) override { fn(); }
  void spawn(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(fn));
  }
  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return state_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int code) override { exit_code_ = code; }

  std::vector<std::pair<std::string, Json>> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, Json>> events_;
  std::vector<std::thread> threads_;
  StateRegistry state_;
  PackageInfo package_{"Zentrova One", "1.3.9", "test", "com.morlenix.zentrovaone"};
  int exit_code_ = -1;
};

// Calls `command` of `plugin` with JSON `args` and waits for the answer.
inline CommandResult call_plugin(Plugin& plugin, AppHandle& app, std::string_view command, Json args,
                                 const CommandScopes& scopes = {}) {
  auto done = std::make_shared<std::promise<CommandResult>>();
  auto answer = done->get_future();
  Invocation call;
  call.command = std::string("plugin:") + std::string(plugin.name()) + "|" + std::string(command);
  call.payload = std::move(args);
  call.window_label = "main";
  call.page_url = "http://localhost:1420/";
  bool known =
      plugin.invoke(app, command, call, scopes, Responder([done](CommandResult r) { done->set_value(std::move(r)); }));
  if (!known) return std::unexpected(std::string("Command ") + call.command + " not found");
  // A guard against a hung test, not a timing check.
  if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
    return std::unexpected(std::string("no answer"));
  return answer.get();
}
