#include "web_window.hpp"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <optional>

#include "application.hpp"
#include "bridge_script.hpp"
#include "navigation_lock.hpp"
#include "sealed_body.hpp"

namespace {

std::string origin_of(const std::string& url) {
  g_autoptr(GUri) uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri || !g_uri_get_host(uri)) return url;
  g_autofree char* text = g_uri_join(G_URI_FLAGS_NONE, g_uri_get_scheme(uri), nullptr, g_uri_get_host(uri),
                                     g_uri_get_port(uri), "", nullptr, nullptr);
  return text;
}

// One pending reply to a script message; the page's promise settles when it is used.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(g_ref(c)) {}
  ~PendingReply() { webkit_script_message_reply_unref(reply); }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  WebKitScriptMessageReply* reply;
  GPtr<JSCContext> context;
};

void send_reply(const PendingReply& slot, const CommandResult& result) {
  if (result) {
    auto text = result->dump(-1, ' ', false, Json::error_handler_t::replace);
    GPtr<JSCValue> value(jsc_value_new_string(slot.context.get(), text.c_str()));
    webkit_script_message_reply_return_value(slot.reply, value.get());
  } else {
    webkit_script_message_reply_return_error_message(slot.reply, result.error().c_str());
  }
}

// The call's headers from a JSON object of strings, names in lower case; anything else is skipped.
void read_headers(const Json& headers, Invocation& call) {
  if (!headers.is_object()) return;
  for (auto& [name, v] : headers.items()) {
    if (!v.is_string()) continue;
    g_autofree char* lower = g_ascii_strdown(name.c_str(), -1);
    call.headers[lower] = v.get<std::string>();
  }
}

// A JSON call; with "rawSize" it opens a raw body of that many bytes, whose chunks follow.
std::optional<Invocation> parse_message(JSCValue* value, std::optional<std::size_t>& raw_size) {
  if (!jsc_value_is_string(value)) return std::nullopt;
  g_autofree char* text = jsc_value_to_string(value);
  auto message = Json::parse(text, nullptr, false);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) return std::nullopt;
  Invocation call;
  call.command = message["cmd"].get<std::string>();
  if (auto it = message.find("rawSize"); it != message.end()) {
    if (!it->is_number_unsigned()) return std::nullopt;
    raw_size = it->get<std::size_t>();
  }
  call.payload = message.contains("args") ? std::move(message["args"]) : Json::object();
  if (auto it = message.find("headers"); it != message.end()) read_headers(*it, call);
  return call;
}

void route_to(Application& app, Invocation call, std::shared_ptr<PendingReply> slot) {
  app.route(std::move(call), Responder([&app, slot](CommandResult result) {
              if (app.on_main_thread()) return send_reply(*slot, result);
              app.post_to_main([slot, result = std::move(result)] { send_reply(*slot, result); });
            }));
}

// The answer to a sealed raw body's user message: (true, the answer's JSON) or (false, the error).
void send_user_reply(WebKitUserMessage* message, const CommandResult& result) {
  const std::string text = result ? result->dump(-1, ' ', false, Json::error_handler_t::replace) : result.error();
  webkit_user_message_send_reply(
      message,
      webkit_user_message_new(kSealedBodyMessage.data(), g_variant_new("(bs)", result.has_value(), text.c_str())));
}

}  // namespace

GPtr<GdkPixbuf> window_icon_pixbuf(const WindowOptions& options) {
  const auto side = static_cast<std::size_t>(options.icon_size);
  if (side == 0 || options.icon_rgba.size() != side * side * 4) return {};
  // The pixels are compiled in and outlive the pixbuf: no copy.
  GBytes* bytes = g_bytes_new_static(options.icon_rgba.data(), options.icon_rgba.size());
  GPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, options.icon_size,
                                                   options.icon_size, options.icon_size * 4));
  g_bytes_unref(bytes);
  return pixbuf;
}

WebWindow::WebWindow(Application& app, const WindowOptions& options, WebKitWebContext* context,
                     const std::string& init_script, bool automation)
    : app_(app), label_(options.label), origin_(origin_of(options.url)) {
  content_.reset(webkit_user_content_manager_new());
  WebKitUserScript* script = webkit_user_script_new(init_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_.get(), script);
  webkit_user_script_unref(script);
  std::string signal = "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
  g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), kBridgeHandlerName.data(),
                                                                         nullptr);

  // Media plays without a click: a call's picture and sound arrive seconds after "Join Now", outside any
  // click, and WebKit's default (sound only after a click on that very element) left the remote tile's
  // video paused on its first empty frame. The app's own pages are the only ones it shows.
  GPtr<WebKitWebsitePolicies> policies(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  auto* view = g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content_.get(),
                            "is-controlled-by-automation", automation ? TRUE : FALSE, "website-policies",
                            policies.get(), nullptr);
  view_.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
  WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // The page is drawn without GL unless asked for: on this client's pages GL compositing (here
  // through Mesa's software rasteriser) added about 190 MiB to the idle web process and showed
  // nothing more (docs/performance.md). ZENTROVA_ONE_HARDWARE_ACCELERATION=1 restores WebKit's
  // default.
  if (g_strcmp0(g_getenv("ZENTROVA_ONE_HARDWARE_ACCELERATION"), "1") != 0)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_.get(), "user-message-received", G_CALLBACK(on_user_message), this);
  // A new page (a reload included) replaces the old one, whose requests nobody will read.
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     if (event == WEBKIT_LOAD_STARTED) {
                       auto* w = static_cast<WebWindow*>(self);
                       w->raw_bodies_.clear();
                       w->app_.page_unloaded(w->label_);
                     }
                   }),
                   this);

  // Drops are left to the web view, which hands them to the page as HTML drag
  // events; a drop the page ignores would navigate to file:, which the lock refuses.
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), options.min_width, options.min_height);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_.get()));
  if (auto icon = window_icon_pixbuf(options)) gtk_window_set_icon(GTK_WINDOW(window_), icon.get());
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  if (options.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  gtk_widget_show_all(window_);
  webkit_web_view_load_uri(view_.get(), options.url.c_str());
}

WebWindow::~WebWindow() {
  if (idle_sweep_ != 0) g_source_remove(idle_sweep_);
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
}

void WebWindow::unminimize() {
  if (window_) gtk_window_deiconify(GTK_WINDOW(window_));
}
void WebWindow::show() {
  if (window_) gtk_widget_show(window_);
}
void WebWindow::focus() {
  if (window_) gtk_window_present_with_time(GTK_WINDOW(window_), GDK_CURRENT_TIME);
}

std::string WebWindow::page_url() const {
  const char* uri = webkit_web_view_get_uri(view_.get());
  return uri ? uri : "";
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  w->window_ = nullptr;
  w->app_.window_closed(w);
}

gboolean WebWindow::on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                      gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (jsc_value_is_object(value)) {
    w->take_raw_chunk(value, reply);
    return TRUE;
  }
  auto slot = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  std::optional<std::size_t> raw_size;
  auto call = parse_message(value, raw_size);
  if (!call) {
    send_reply(*slot, std::unexpected(std::string("invalid bridge message")));
    return TRUE;
  }
  // Who is calling comes from WebKit: this window and the page it shows now.
  call->window_label = w->label_;
  call->page_url = w->page_url();
  if (raw_size) {
    w->begin_raw_body(std::move(*call), *raw_size, reply, jsc_value_get_context(value));
    return TRUE;
  }
  route_to(w->app_, std::move(*call), std::move(slot));
  return TRUE;
}

void WebWindow::begin_raw_body(Invocation call, std::size_t size, WebKitScriptMessageReply* reply,
                               JSCContext* context) {
  PendingReply slot(reply, context);
  // Refused before any byte is held for it.
  if (auto allowed = app_.permitted(call); !allowed) return send_reply(slot, std::unexpected(allowed.error()));
  auto id = raw_bodies_.begin(std::move(call), size, RawTransfers::Clock::now());
  if (!id) return send_reply(slot, std::unexpected(id.error()));
  send_reply(slot, Json(*id));
  if (idle_sweep_ == 0)
    idle_sweep_ = g_timeout_add_seconds(
        10,
        +[](gpointer self) -> gboolean {
          auto* w = static_cast<WebWindow*>(self);
          w->raw_bodies_.drop_idle(RawTransfers::Clock::now());
          if (w->raw_bodies_.open_count() > 0) return G_SOURCE_CONTINUE;
          w->idle_sweep_ = 0;
          return G_SOURCE_REMOVE;
        },
        this);
}

// {transfer, at, data}: one base64 chunk of a raw body; the last one's answer is the command's.
void WebWindow::take_raw_chunk(JSCValue* value, WebKitScriptMessageReply* reply) {
  auto slot = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  GPtr<JSCValue> transfer(jsc_value_object_get_property(value, "transfer"));
  GPtr<JSCValue> at(jsc_value_object_get_property(value, "at"));
  GPtr<JSCValue> data(jsc_value_object_get_property(value, "data"));
  const double id_number = jsc_value_is_number(transfer.get()) ? jsc_value_to_double(transfer.get()) : -1;
  const double at_number = jsc_value_is_number(at.get()) ? jsc_value_to_double(at.get()) : -1;
  if (!jsc_value_is_string(data.get()) || id_number < 0 || at_number < 0 || id_number != std::floor(id_number) ||
      at_number != std::floor(at_number) || at_number > 9e15)
    return send_reply(*slot, std::unexpected(std::string("invalid bridge message")));
  g_autoptr(GBytes) text = jsc_value_to_string_as_bytes(data.get());
  gsize n = 0;
  const auto* chars = static_cast<const char*>(g_bytes_get_data(text, &n));
  auto step = raw_bodies_.add(static_cast<std::uint64_t>(id_number), page_url(), static_cast<std::size_t>(at_number),
                              std::string_view(chars, n), RawTransfers::Clock::now());
  if (!step) return send_reply(*slot, std::unexpected(step.error()));
  if (!*step) return send_reply(*slot, Json(nullptr));
  // The call as it was opened (its window and page then); the permission check runs again.
  route_to(app_, std::move(**step), std::move(slot));
}

gboolean WebWindow::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
  if (kSealedBodyMessage != webkit_user_message_get_name(message)) return FALSE;
  static_cast<WebWindow*>(self)->take_sealed_body_message(message);
  return TRUE;
}

// (command, headers JSON, page URL, size) and one memfd, from this view's own page: a raw body in
// a sealed memory file, handed over whole by the web process module.
void WebWindow::take_sealed_body_message(WebKitUserMessage* message) {
  // The descriptor is the shell's own duplicate, closed on every path by take_sealed_body.
  int fd = -1;
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (fds && g_unix_fd_list_get_length(fds) == 1) fd = g_unix_fd_list_get(fds, 0, nullptr);
  auto refuse = [&](std::string why) {
    if (fd >= 0) ::close(fd);
    send_user_reply(message, std::unexpected(std::move(why)));
  };
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kSealedBodyParameters.data())))
    return refuse("invalid bridge message");
  const char *command = nullptr, *headers = nullptr, *sender_url = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&s&s&st)", &command, &headers, &sender_url, &size);
  Invocation call;
  call.command = command;
  read_headers(Json::parse(headers, nullptr, false), call);
  // Who is calling comes from WebKit: this window and the page it shows now, which must be the
  // page that sent the body (not one that has since been replaced).
  call.window_label = label_;
  call.page_url = page_url();
  if (call.page_url != sender_url) return refuse("the body belongs to another page");
  // Refused before any byte is read.
  if (auto allowed = app_.permitted(call); !allowed) return refuse(allowed.error());
  auto body = take_sealed_body(fd, size, RawTransferLimits{}.max_open_bytes);
  if (!body) return send_user_reply(message, std::unexpected(body.error()));
  call.payload = std::move(*body);
  // The permission check runs again when the call is routed.
  auto held = g_ref(message);
  app_.route(std::move(call), Responder([app = &app_, held = std::shared_ptr<WebKitUserMessage>(
                                                          held.release(), GObjectUnref{})](CommandResult result) {
               if (app->on_main_thread()) return send_user_reply(held.get(), result);
               app->post_to_main([held, result = std::move(result)] { send_user_reply(held.get(), result); });
             }));
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* w = static_cast<WebWindow*>(self);
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  auto kind = NavigationKind::Scripted;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    kind = NavigationKind::NewWindow;
  else if (webkit_navigation_action_is_user_gesture(action) ||
           webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
    kind = NavigationKind::UserInitiated;

  switch (judge_navigation(target, w->origin_, kind)) {
    case NavigationVerdict::Show:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::OpenExternally:
      webkit_policy_decision_ignore(decision);
      g_app_info_launch_default_for_uri_async(target.c_str(), nullptr, nullptr, nullptr, nullptr);
      break;
    case NavigationVerdict::Drop:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

void WebWindow::deliver_event(const std::string& event, const std::string& payload_json, std::function<void()> done) {
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert(&args, "event", "s", event.c_str());
  g_variant_dict_insert(&args, "payload", "s", payload_json.c_str());
  auto* pending = new std::function<void()>(std::move(done));
  webkit_web_view_call_async_javascript_function(
      view_.get(), kDeliverEventFunction.data(), static_cast<gssize>(kDeliverEventFunction.size()),
      g_variant_dict_end(&args), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void()>> then(static_cast<std::function<void()>*>(data));
        g_autoptr(GError) error = nullptr;
        GPtr<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
        if (*then) (*then)();
      },
      pending);
}
