#pragma once
// An application handle for tests of command bodies: tasks for the main thread
// run at once on the calling thread, spawned tasks on a thread joined later.
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "desktop/desktop_services.hpp"
#include "framework/app_handle.hpp"
#include "platform/file_dialogs_scripted.hpp"
#include "platform/secret_store_memory.hpp"

class FakeAppHandle : public AppHandle {
 public:
  FakeAppHandle() { package_ = {"Zentrova One", "1.3.9", "test-framework 0.1", "com.morlenix.zentrovaone"}; }
  ~FakeAppHandle() override {
    for (auto& t : spawned_) t.join();
  }
  void emit(std::string_view, Json) override {}
  void post_to_main(std::function<void()> fn) override { fn(); }
  void spawn(std::function<void()> fn) override { spawned_.emplace_back(std::move(fn)); }
  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return state_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int) override {}

  // Registers desktop services built from fakes (once per handle); returns them.
  std::shared_ptr<desktop::DesktopServices> use_services(std::shared_ptr<SecretStore> secrets,
                                                         std::shared_ptr<FileDialogs> dialogs) {
    auto s = std::make_shared<desktop::DesktopServices>();
    s->secrets = std::move(secrets);
    s->dialogs = std::move(dialogs);
    state_.manage(s);
    return s;
  }

 private:
  StateRegistry state_;
  PackageInfo package_;
  std::vector<std::thread> spawned_;
};
