#include "application.hpp"

#include <gtk/gtk.h>

#include "bridge_script.hpp"
#include "launch_origins.hpp"
#include "heap_trim.hpp"
#include "ipc_scheme.hpp"
#include "javascript_engine.hpp"
#include "web_window.hpp"

namespace {

// Frame events replace each other: the page only ever gets the newest.
bool is_frame_event(std::string_view event) { return event == "screen-frame" || event == "camera-frame"; }

// How often the shell and its web process look whether freed heap memory is worth giving back.
// ZENTROVA_ONE_HEAP_TRIM=0 leaves both to malloc alone (to measure the difference).
constexpr unsigned kHeapTrimSeconds = 5;
bool heap_trim_on() { return g_strcmp0(g_getenv("ZENTROVA_ONE_HEAP_TRIM"), "0") != 0; }

// The module WebKit loads into the web process: web-process/ beside the executable
// (src/web_process), told whether to trim. Without it the page runs the same, keeping what its
// heap freed and sending large raw bodies in base64 chunks.
std::string web_process_module_dir() {
  g_autofree char* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) return {};
  g_autofree char* dir = g_path_get_dirname(exe);
  return std::string(dir) + "/web-process";
}

}  // namespace

struct Application::FrameSlot {
  std::optional<std::string> latest;  // guarded by frames_mutex_
  bool scheduled = false;             // a flush is queued on the main thread
  int in_flight = 0;                  // deliveries the page has not taken yet (main thread)
};

Application::Application(PackageInfo package, std::unique_ptr<StateRegistry> state, CommandRouter router,
                         bool automation)
    : package_(std::move(package)),
      state_(std::move(state)),
      router_(std::move(router)),
      automation_(automation),
      main_thread_(std::this_thread::get_id()) {}

Application::~Application() { windows_.clear(); }

void Application::add_plugin(std::unique_ptr<Plugin> plugin) {
  router_.add_plugin(plugin.get());
  plugins_.push_back(std::move(plugin));
}

void Application::post_to_main(std::function<void()> fn) {
  auto* task = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void Application::spawn(std::function<void()> fn) { pool_.submit(std::move(fn)); }

void Application::exit(int code) {
  post_to_main([this, code] {
    exit_code_ = code;
    if (!exit_requested_)
      for (const auto& hook : exit_hooks_) hook();
    exit_requested_ = true;
    if (loop_running_) gtk_main_quit();
  });
}

WindowHandle* Application::window(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

WebWindow* Application::window_for_view(WebKitWebView* view) {
  for (auto& [label, w] : windows_)
    if (w->view() == view) return w.get();
  return nullptr;
}

WebKitWebView* Application::automation_view() {
  auto it = windows_.find("main");
  if (it == windows_.end()) it = windows_.begin();
  return it == windows_.end() ? nullptr : it->second->view();
}

void Application::page_unloaded(const std::string& label) {
  for (const auto& p : plugins_) p->page_unloaded(*this, label);
}

void Application::window_closed(WebWindow* closed) {
  page_unloaded(closed->label());
  // The window is gone on screen; its owner goes once GTK has finished with it.
  post_to_main([this, closed] {
    for (auto it = windows_.begin(); it != windows_.end(); ++it)
      if (it->second.get() == closed) {
        windows_.erase(it);
        break;
      }
    if (windows_.empty()) exit(0);  // closing the last window ends the application
  });
}

void Application::ensure_web_context() {
  if (web_context_) return;
  // Before any page: the web process takes its engine's settings from the environment it inherits.
  javascript_engine::apply_defaults();
  web_context_ = webkit_web_context_get_default();
  if (auto dir = web_process_module_dir(); !dir.empty()) {
    webkit_web_context_set_web_extensions_directory(web_context_, dir.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(web_context_, g_variant_new_boolean(heap_trim_on()));
  }
  register_ipc_scheme(web_context_, *this);
  if (automation_) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    // A WebDriver session drives the main window's web view (created controlled by automation).
    g_signal_connect(web_context_, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer app) -> WebKitWebView* {
                                          return static_cast<Application*>(app)->automation_view();
                                        }),
                                        self);
                     }),
                     this);
  }
}

std::expected<WindowHandle*, std::string> Application::create_window(const WindowOptions& options) {
  if (windows_.contains(options.label))
    return std::unexpected("a window labelled " + options.label + " already exists");
  ensure_web_context();
  std::string script(kBridgeScript);
  if (auto origins = launch_origins_script(launch_origin_substitutes()); !origins.empty()) script += "\n" + origins;
  for (const auto& p : plugins_) {
    auto extra = p->init_script();
    if (!extra.empty()) script += "\n" + extra;
  }
  auto window = std::make_unique<WebWindow>(*this, options, web_context_, script, automation_);
  auto* handle = window.get();
  windows_.emplace(options.label, std::move(window));
  return handle;
}

void Application::route(Invocation call, Responder respond) {
  router_.route(*this, std::move(call), std::move(respond));
}

void Application::emit(std::string_view event, Json payload) {
  auto text = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string name(event);
  if (!is_frame_event(name)) {
    post_to_main([this, name, text = std::move(text)] { deliver(name, text); });
    return;
  }
  std::lock_guard lock(frames_mutex_);
  auto& slot = frames_[name];
  if (!slot) slot = std::make_unique<FrameSlot>();
  slot->latest = std::move(text);
  if (slot->scheduled) return;
  slot->scheduled = true;
  post_to_main([this, name] { deliver_frame(name); });
}

void Application::deliver(const std::string& event, const std::string& payload) {
  for (auto& [label, w] : windows_) w->deliver_event(event, payload, {});
}

void Application::deliver_frame(const std::string& event) {
  std::string payload;
  FrameSlot* slot;
  {
    std::lock_guard lock(frames_mutex_);
    slot = frames_[event].get();
    slot->scheduled = false;
    if (slot->in_flight > 0 || !slot->latest) return;  // the page is still busy: the newest waits
    payload = std::move(*slot->latest);
    slot->latest.reset();
  }
  for (auto& [label, w] : windows_) {
    ++slot->in_flight;
    w->deliver_event(event, payload, [this, slot, event] {
      if (--slot->in_flight == 0) deliver_frame(event);
    });
  }
}

int Application::run_loop() {
  if (exit_requested_) return exit_code_;
  loop_running_ = true;
  static const bool trimming = heap_trim_on() && (heap_trim::trim_periodically(kHeapTrimSeconds), true);
  (void)trimming;
  gtk_main();
  loop_running_ = false;
  return exit_code_;
}
