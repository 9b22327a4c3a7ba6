// Candidate transports for a large raw body from the page to the native side, measured side by
// side in one web view (figures in docs/performance.md):
//   handler   a typed array inside a script message (only 64 KiB: it arrives as a plain object
//             with one property per byte, so a large one does not finish)
//   http      a same-origin POST to a loopback libsoup server that keeps the whole body
//   http-chunks  the same, with the body taken chunk by chunk into one buffer sized from
//             Content-Length (no accumulation in libsoup)
//   scheme    a POST to a custom URI scheme, read from WebKit's body stream (the bridge's path)
// Usage (needs a display):  build/bench/raw_body_transports [MiB] [rounds]
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kPage = R"HTML(<!doctype html><html><body><script>
const port = window.webkit.messageHandlers.bench;
const [mib, rounds] = location.hash.slice(1).split(',').map(Number);
const size = mib * 1024 * 1024;
const body = new Uint8Array(size);
for (let i = 0; i < size; i += 4096) body[i] = i & 255;
const say = (text) => port.postMessage('say:' + text);
async function time(name, bytes, send) {
  const answer = await send();
  const ms = [];
  for (let i = 0; i < rounds; i++) { const t = performance.now(); await send(); ms.push(performance.now() - t); }
  ms.sort((a, b) => a - b);
  const median = ms[ms.length >> 1];
  say(`${name.padEnd(12)} ${answer.padEnd(24)} median ${median.toFixed(0)} ms = ${(bytes / 1e6 / (median / 1000)).toFixed(1)} MB/s`);
}
(async () => {
  const small = new Uint8Array(64 << 10);
  await time('handler', small.length, () => port.postMessage({ body: small }));
  await time('http', size, () => fetch('/keep', { method: 'POST', body }).then((r) => r.text()));
  await time('http-chunks', size, () => fetch('/chunks', { method: 'POST', body }).then((r) => r.text()));
  await time('scheme', size, () => fetch('bench://localhost/x', { method: 'POST', body }).then((r) => r.text()));
  port.postMessage('done');
})();
</script></body></html>)HTML";

void answer_text(SoupServerMessage* msg, const std::string& text) {
  soup_server_message_set_status(msg, 200, nullptr);
  soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, text.data(), text.size());
}

// "/chunks": accumulation off, each chunk appended to a buffer reserved from Content-Length.
void got_chunk(SoupServerMessage* msg, GBytes* chunk, gpointer) {
  auto* into = static_cast<std::vector<char>*>(g_object_get_data(G_OBJECT(msg), "body"));
  gsize n = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(chunk, &n));
  into->insert(into->end(), data, data + n);
}

void early(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
  soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
  auto* into = new std::vector<char>();
  into->reserve(
      static_cast<std::size_t>(soup_message_headers_get_content_length(soup_server_message_get_request_headers(msg))));
  g_object_set_data_full(G_OBJECT(msg), "body", into, [](gpointer p) { delete static_cast<std::vector<char>*>(p); });
  g_signal_connect(msg, "got-chunk", G_CALLBACK(got_chunk), nullptr);
}

void serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
  if (auto* into = static_cast<std::vector<char>*>(g_object_get_data(G_OBJECT(msg), "body")))
    return answer_text(msg, "chunks " + std::to_string(into->size()));
  if (std::strcmp(soup_server_message_get_method(msg), "POST") == 0) {
    g_autoptr(GBytes) whole = soup_message_body_flatten(soup_server_message_get_request_body(msg));
    return answer_text(msg, "kept " + std::to_string(g_bytes_get_size(whole)));
  }
  (void)path;
  soup_server_message_set_status(msg, 200, nullptr);
  soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, kPage, std::strlen(kPage));
}

void scheme(WebKitURISchemeRequest* request, gpointer) {
  std::size_t total = 0;
  if (GInputStream* in = webkit_uri_scheme_request_get_http_body(request)) {
    std::vector<char> buffer(4 << 20);
    for (gssize n; (n = g_input_stream_read(in, buffer.data(), buffer.size(), nullptr, nullptr)) > 0;) total += n;
    g_object_unref(in);
  }
  std::string text = "read " + std::to_string(total);
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, text.size());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  std::string answer = "?";
  if (jsc_value_is_string(value)) {
    g_autofree char* text = jsc_value_to_string(value);
    if (std::strcmp(text, "done") == 0) gtk_main_quit();
    if (std::strncmp(text, "say:", 4) == 0) std::printf("%s\n", text + 4), std::fflush(stdout);
  } else {
    g_autoptr(JSCValue) body = jsc_value_object_get_property(value, "body");
    gsize size = 0;
    if (jsc_value_is_typed_array(body))
      jsc_value_typed_array_get_data(body, &size), answer = "typed array " + std::to_string(size);
    else if (jsc_value_is_array_buffer(body))
      jsc_value_array_buffer_get_data(body, &size), answer = "array buffer " + std::to_string(size);
    else
      answer = "plain object";
  }
  g_autoptr(JSCValue) result = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
  webkit_script_message_reply_return_value(reply, result);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int mib = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, serve, nullptr, nullptr);
  soup_server_add_early_handler(server, "/chunks", early, nullptr, nullptr);
  soup_server_add_handler(server, "/chunks", serve, nullptr, nullptr);
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) return 1;
  GSList* uris = soup_server_get_uris(server);
  const std::string url = "http://localhost:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))) + "/#" +
                          std::to_string(mib) + "," + std::to_string(rounds);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bench", scheme, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                              "bench");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::bench", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench", nullptr);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  std::printf("%d MiB, median of %d after one warm-up (the handler: 64 KiB)\n", mib, rounds);
  webkit_web_view_load_uri(view, url.c_str());
  gtk_main();
  return 0;
}
