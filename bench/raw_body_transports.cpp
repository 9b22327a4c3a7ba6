// Candidate transports for a large raw body from the page to the native side, measured side by
// side in one web view (figures in docs/performance.md):
//   handler   a typed array inside a script message (only 64 KiB: it arrives as a plain object
//             with one property per byte, so a large one does not finish)
//   http      a same-origin POST to a loopback libsoup server that keeps the whole body
//   http-chunks  the same, with the body taken chunk by chunk into one buffer sized from
//             Content-Length (no accumulation in libsoup)
//   scheme    a POST to a custom URI scheme, read from WebKit's body stream (the bridge's path)
//   socket    a cross-origin POST to a listening socket of our own on 127.0.0.1 (CORS preflight,
//             the page's origin and a secret of this launch checked), each connection served on a
//             thread of its own that reads the body straight into one buffer sized from
//             Content-Length, hands it to the main loop and answers what the main loop says
//   socket-blob  the same with the bytes wrapped in a Blob inside the timed call (a Blob body
//             to the custom scheme crashed this program in WebKitGTK 2.50, so it is not measured)
// Usage (needs a display):  build/bench/raw_body_transports [MiB] [rounds]
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kPage = R"HTML(<!doctype html><html><body><script>
const port = window.webkit.messageHandlers.bench;
const [mib, rounds, socketPort] = location.hash.slice(1).split(',').map(Number);
const secret = location.hash.slice(1).split(',')[3];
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
  const own = `http://127.0.0.1:${socketPort}/body`;
  await time('socket', size, () => fetch(own, { method: 'POST', body, headers: { 'x-bridge-secret': secret } }).then((r) => r.text()));
  await time('socket-blob', size, () => fetch(own, { method: 'POST', body: new Blob([body]), headers: { 'x-bridge-secret': secret } }).then((r) => r.text()));
  const refused = await fetch(own, { method: 'POST', body: small, headers: { 'x-bridge-secret': 'wrong' } }).then((r) => r.status);
  say(`socket with a wrong secret: ${refused}`);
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

// "socket": our own listener; the page's origin is fixed once the soup server knows its port.
struct OwnListener {
  int fd = -1;
  int port = 0;
  std::string secret;
  std::string origin;
};

std::string header_value(const std::string& head, const std::string& name) {
  for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    const std::size_t colon = head.find(':', at + 2);
    const std::size_t eol = head.find("\r\n", at + 2);
    if (colon == std::string::npos || colon > eol) continue;
    if (g_ascii_strncasecmp(head.c_str() + at + 2, name.c_str(), name.size()) != 0 || colon - at - 2 != name.size())
      continue;
    std::string value = head.substr(colon + 1, eol - colon - 1);
    value.erase(0, value.find_first_not_of(' '));
    return value;
  }
  return {};
}

bool send_all(int fd, const std::string& text) {
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool reply(int fd, const char* status, const std::string& cors, const std::string& extra, const std::string& body) {
  return send_all(fd, std::string("HTTP/1.1 ") + status + "\r\n" + cors + extra +
                          "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                          body);
}

// The secret compared without stopping at the first difference.
bool same_secret(const std::string& given, const std::string& secret) {
  unsigned char diff = given.size() == secret.size() ? 0 : 1;
  for (std::size_t i = 0; i < secret.size(); ++i) diff |= secret[i] ^ (i < given.size() ? given[i] : 0);
  return diff == 0;
}

struct Hop {
  std::size_t size;
  std::promise<std::string> answer;
};

void serve_connection(int fd, const OwnListener* own) {
  std::vector<char> block(64 << 10);
  std::string pending;
  for (;;) {
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(fd, block.data(), block.size(), 0);
      if (n <= 0 || pending.size() > (64 << 10)) return (void)::close(fd);
      pending.append(block.data(), static_cast<std::size_t>(n));
    }
    const std::string head = pending.substr(0, end + 4);
    pending.erase(0, end + 4);
    const std::string method = head.substr(0, head.find(' '));
    const std::string origin = header_value(head, "Origin");
    if (origin != own->origin)
      return reply(fd, "403 Forbidden", "", "Connection: close\r\n", "origin"), (void)::close(fd);
    const std::string cors = "Access-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n";
    if (method == "OPTIONS") {
      reply(fd, "204 No Content", cors,
            "Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: x-bridge-secret, content-type\r\n"
            "Access-Control-Max-Age: 600\r\n",
            "");
      continue;
    }
    if (method != "POST" || !same_secret(header_value(head, "x-bridge-secret"), own->secret))
      return reply(fd, "403 Forbidden", cors, "Connection: close\r\n", "secret"), (void)::close(fd);
    const std::size_t length = std::strtoull(header_value(head, "Content-Length").c_str(), nullptr, 10);
    std::vector<char> body(length);
    std::size_t have = std::min(pending.size(), length);
    std::memcpy(body.data(), pending.data(), have);
    pending.erase(0, have);
    while (have < length) {
      const ssize_t n = ::recv(fd, body.data() + have, length - have, 0);
      if (n <= 0) return (void)::close(fd);
      have += static_cast<std::size_t>(n);
    }
    // The command itself runs on the main loop, as the bridge's commands do.
    Hop hop{body.size(), {}};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          auto* h = static_cast<Hop*>(data);
          h->answer.set_value("socket " + std::to_string(h->size));
          return G_SOURCE_REMOVE;
        },
        &hop);
    if (!reply(fd, "200 OK", cors, "", hop.answer.get_future().get())) return (void)::close(fd);
  }
}

bool listen_own(OwnListener& own) {
  own.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (own.fd < 0 || ::bind(own.fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(own.fd, 8) != 0 ||
      ::getsockname(own.fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return false;
  own.port = ntohs(address.sin_port);
  g_autofree char* secret = g_uuid_string_random();
  own.secret = secret;
  std::thread([&own] {
    for (int fd; (fd = ::accept4(own.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
      std::thread(serve_connection, fd, &own).detach();
  }).detach();
  return true;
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
  static OwnListener own;
  if (!listen_own(own)) return 1;
  GSList* uris = soup_server_get_uris(server);
  own.origin = "http://localhost:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
  const std::string url = own.origin + "/#" + std::to_string(mib) + "," + std::to_string(rounds) + "," +
                          std::to_string(own.port) + "," + own.secret;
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
