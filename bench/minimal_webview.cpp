// Baseline for the start-up benchmark: about the least a WebKitGTK program
// does to show a page from a loopback HTTP server. It answers from the same
// asset table as the app (serve_asset), so both load the same page. Its page
// also gets a bare script message handler with reply, "bare": it answers every
// message with the same small JSON text and does nothing else, the floor for the
// app's command round trip (bench/shell_bench.mjs).
// Usage: minimal_webview [--automation]
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

#include "framework/asset_server.hpp"
#include "framework/gobject_ptr.hpp"

namespace {

WebKitWebView* g_view = nullptr;

void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
  std::string target = path ? path : "/";
  if (const char* q = g_uri_get_query(soup_server_message_get_uri(msg))) target += std::string("?") + q;
  ServedAsset asset = serve_asset(target);
  soup_server_message_set_status(msg, asset.status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  if (!asset.content_type.empty()) soup_message_headers_replace(headers, "Content-Type", asset.content_type.c_str());
  if (asset.content_security_policy)
    soup_message_headers_replace(headers, "Content-Security-Policy", asset.content_security_policy->c_str());
  if (!asset.body.empty())
    soup_message_body_append(soup_server_message_get_response_body(msg), SOUP_MEMORY_COPY, asset.body.data(),
                             asset.body.size());
}

// Answers at once with a fixed JSON text, as the app's "greet" answers.
gboolean on_bare_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  GPtr<JSCValue> answer(
      jsc_value_new_string(jsc_value_get_context(value), "\"Hello, a! You've been greeted from Zentrova One.\""));
  webkit_script_message_reply_return_value(reply, answer.get());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  bool automation = argc > 1 && std::strcmp(argv[1], "--automation") == 0;
  gtk_init(&argc, &argv);

  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) return 1;
  GSList* uris = soup_server_get_uris(server);
  std::string url = "http://localhost:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))) + "/";
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

  WebKitWebContext* context = webkit_web_context_get_default();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(
        context, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
          g_signal_connect(session, "create-web-view",
                           G_CALLBACK(+[](WebKitAutomationSession*, gpointer) { return g_view; }), nullptr);
        }),
        nullptr);
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_bare_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
  g_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                        "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(g_view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(g_view, url.c_str());
  gtk_main();
  return 0;
}
