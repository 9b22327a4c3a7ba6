#pragma once
// What native code may do with the running application. The framework's
// implementation lives with the window code; tests use FakeAppHandle.
#include <functional>
#include <string>
#include <string_view>

#include "json.hpp"
#include "state_registry.hpp"

struct PackageInfo {
  std::string name;               // product name, "Zentrova One"
  std::string version;            // "1.3.9"
  std::string framework_version;  // this framework's version text
  std::string identifier;         // bundle identifier
};

class WindowHandle {
 public:
  virtual ~WindowHandle() = default;
  virtual std::string label() const = 0;
  virtual void unminimize() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Sends `event` with `payload` to every listener of every page. Any thread.
  virtual void emit(std::string_view event, Json payload) = 0;
  // Runs `fn` on the main thread (GTK and WebKit live there). Any thread.
  virtual void post_to_main(std::function<void()> fn) = 0;
  // Runs `fn` on the asynchronous runtime (a worker pool). `fn` must not throw.
  virtual void spawn(std::function<void()> fn) = 0;
  // The window with this label, or nullptr. Main thread only.
  virtual WindowHandle* window(std::string_view label) = 0;
  virtual StateRegistry& state() = 0;
  virtual const PackageInfo& package() const = 0;
  // Ends the event loop; run() then returns `code`.
  virtual void exit(int code) = 0;
};
