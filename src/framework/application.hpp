#pragma once
// The running application on GTK and WebKitGTK: the main loop, windows, the
// asynchronous runtime, events to the page and the bridge's way in. Built by
// AppBuilder; one per process.
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app_handle.hpp"
#include "command_router.hpp"
#include "plugin.hpp"
#include "worker_pool.hpp"

class WebWindow;

struct WindowOptions {
  std::string label = "main";
  std::string url;
  std::string title;
  int width = 1200, height = 800;
  int min_width = 800, min_height = 600;
  bool maximized = true;
  // The window's icon: square, `icon_size` pixels a side, row-major RGBA (not
  // premultiplied). Empty leaves the desktop's default.
  std::span<const std::uint8_t> icon_rgba;
  int icon_size = 0;
};

class Application final : public AppHandle {
 public:
  Application(PackageInfo package, std::unique_ptr<StateRegistry> state, CommandRouter router, bool automation);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // AppHandle
  void emit(std::string_view event, Json payload) override;
  void post_to_main(std::function<void()> fn) override;
  void spawn(std::function<void()> fn) override;
  WindowHandle* window(std::string_view label) override;
  StateRegistry& state() override { return *state_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int code) override;

  // Plug-ins, in registration order; the application owns them.
  void add_plugin(std::unique_ptr<Plugin> plugin);
  const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }

  // Creates a window with the bridge, the plug-ins' scripts and the navigation
  // lock, and loads its URL. Main thread only, after GTK is initialised.
  std::expected<WindowHandle*, std::string> create_window(const WindowOptions& options);

  // The bridge's way in: permission check, then plug-in or invoke handler. Main thread.
  void route(Invocation call, Responder respond);
  std::expected<void, std::string> permitted(const Invocation& call) const { return router_.permitted(call); }
  WebWindow* window_for_view(WebKitWebView* view);
  bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

  // Runs the main loop until exit(); returns the exit status.
  int run_loop();
  // Runs on the main thread when exit() takes effect, before the main loop is
  // told to end: whatever holds the main thread in a nested loop (an open
  // dialog) lets go here, or the loop could not end. Main thread.
  void on_exit(std::function<void()> hook) { exit_hooks_.push_back(std::move(hook)); }
  void window_closed(WebWindow* window);
  // The page of the window labelled `label` went away: the plug-ins free what they hold for it.
  void page_unloaded(const std::string& label);
  WebKitWebView* automation_view();

 private:
  struct FrameSlot;
  void deliver(const std::string& event, const std::string& payload);
  void deliver_frame(const std::string& event);
  void ensure_web_context();

  PackageInfo package_;
  std::unique_ptr<StateRegistry> state_;
  CommandRouter router_;
  bool automation_;
  std::thread::id main_thread_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  WebKitWebContext* web_context_ = nullptr;  // the default context, not owned
  int exit_code_ = 0;
  bool loop_running_ = false;
  bool exit_requested_ = false;
  std::vector<std::function<void()>> exit_hooks_;

  std::mutex frames_mutex_;
  std::map<std::string, std::unique_ptr<FrameSlot>, std::less<>> frames_;

  WorkerPool pool_{4};  // last: joined first, while everything it may touch still exists
};
