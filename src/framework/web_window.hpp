#pragma once
// One top-level window holding a web view: the window properties, the JSON
// half of the bridge (a script message handler with reply) with the large raw
// bodies it takes in sealed memory files from the web process module (or, without
// the module, in chunks), the navigation lock and event delivery to the page.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "app_handle.hpp"
#include "gobject_ptr.hpp"
#include "raw_transfers.hpp"

class Application;
struct WindowOptions;

// A pixbuf of the options' icon, or null when they carry none (or a wrong size).
GPtr<GdkPixbuf> window_icon_pixbuf(const WindowOptions& options);

class WebWindow final : public WindowHandle {
 public:
  WebWindow(Application& app, const WindowOptions& options, WebKitWebContext* context, const std::string& init_script,
            bool automation);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  std::string label() const override { return label_; }
  void unminimize() override;
  void show() override;
  void focus() override;

  WebKitWebView* view() const { return view_.get(); }
  // The URL of the page shown now, as WebKit reports it.
  std::string page_url() const;
  // The origin this window is locked to, "http://localhost:1234".
  const std::string& origin() const { return origin_; }

  // Hands one event to the page's listeners; `done` runs on the main thread
  // once the page has taken it (or failed to).
  void deliver_event(const std::string& event, const std::string& payload_json, std::function<void()> done);

 private:
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self);
  static gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  void begin_raw_body(Invocation call, std::size_t size, WebKitScriptMessageReply* reply, JSCContext* context);
  void take_raw_chunk(JSCValue* value, WebKitScriptMessageReply* reply);
  void take_sealed_body_message(WebKitUserMessage* message);

  Application& app_;
  std::string label_;
  std::string origin_;
  GPtr<WebKitUserContentManager> content_;
  GPtr<WebKitWebView> view_;
  GtkWidget* window_ = nullptr;  // owned by GTK's toplevel list until destroyed
  RawTransfers raw_bodies_;
  guint idle_sweep_ = 0;  // drops transfers the page left while any is open
};
