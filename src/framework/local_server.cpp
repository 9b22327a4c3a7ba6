/*
 * Claims a loopback port by binding and listening on it, then serves assets from those same
 * sockets. The claiming functions return the open sockets in a PickedPort, so the port stays taken
 * until the plug-in made from it starts its server in initialize. A GET or HEAD request is paused
 * while the asset source runs on the asynchronous runtime; the reply is filled in on the main
 * thread and the message resumed.
 */
#include "local_server.hpp"

#include <libsoup/soup.h>

#include <cstring>
#include <vector>

#include "text.hpp"

namespace {

struct Listening {
  GPtr<GSocket> socket;
  std::uint16_t port = 0;
};

// in_use sets a taken port apart from other failures; pick_free_port retries only on that.
struct ListenError {
  std::string message;
  bool in_use = false;
};

// Port 0 lets the system choose, so the port in the result is read back from the bound socket.
std::expected<Listening, ListenError> listen_loopback(GSocketFamily family, std::uint16_t port) {
  g_autoptr(GError) error = nullptr;
  GPtr<GSocket> socket(g_socket_new(family, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error));
  if (!socket) return std::unexpected(ListenError{error->message});
  GPtr<GInetAddress> loopback(g_inet_address_new_loopback(family));
  GPtr<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), port));
  // Address reuse is off, and listen runs only if bind worked, so error holds a single failure.
  if (!g_socket_bind(socket.get(), address.get(), FALSE, &error) || !g_socket_listen(socket.get(), &error)) {
    bool in_use = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ADDRESS_IN_USE);
    return std::unexpected(ListenError{error->message, in_use});
  }
  GPtr<GSocketAddress> bound(g_socket_get_local_address(socket.get(), &error));
  if (!bound) return std::unexpected(ListenError{error->message});
  return Listening{std::move(socket), g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound.get()))};
}

constexpr int kPortAttempts = 32;

}  // namespace

// Opens a trial socket on a port of the system's choice, closed again on return.
bool ipv6_loopback_available() { return listen_loopback(G_SOCKET_FAMILY_IPV6, 0).has_value(); }

// Makes one attempt and never moves to another port. With port 0 the system's choice for IPv4 is
// what IPv6 must get too; if that fails, the IPv4 socket is closed along with picked.
std::expected<PickedPort, std::string> claim_loopback_port(std::uint16_t port, bool with_v6) {
  auto v4 = listen_loopback(G_SOCKET_FAMILY_IPV4, port);
  if (!v4) return std::unexpected(concat("127.0.0.1:", port, ": ", v4.error().message));
  PickedPort picked{std::move(v4->socket), nullptr, v4->port};
  if (!with_v6) return picked;
  auto v6 = listen_loopback(G_SOCKET_FAMILY_IPV6, picked.port);
  if (!v6) return std::unexpected(concat("[::1]:", picked.port, ": ", v6.error().message));
  picked.socket_v6 = std::move(v6->socket);
  return picked;
}

// Tries up to 32 ports. If IPv4 gets 40000 and 40000 is taken on ::1, the round ends, its IPv4
// socket closes and the system is asked again; a different IPv6 error ends the search at once.
std::expected<PickedPort, std::string> pick_free_port() {
  const bool with_v6 = ipv6_loopback_available();
  std::string last;
  for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
    auto v4 = listen_loopback(G_SOCKET_FAMILY_IPV4, 0);
    if (!v4) return std::unexpected(concat("127.0.0.1: ", v4.error().message));
    PickedPort picked{std::move(v4->socket), nullptr, v4->port};
    if (!with_v6) return picked;
    auto v6 = listen_loopback(G_SOCKET_FAMILY_IPV6, picked.port);
    if (v6) {
      picked.socket_v6 = std::move(v6->socket);
      return picked;
    }
    last = concat("[::1]:", picked.port, ": ", v6.error().message);
    if (!v6.error().in_use) return std::unexpected(last);
    // Taken on ::1 by someone else: let the OS pick another port.
  }
  return std::unexpected(concat("no port free on both 127.0.0.1 and ::1 (last: ", last, ")"));
}

namespace {

void respond(SoupServerMessage* msg, ServedAsset asset) {
  soup_server_message_set_status(msg, asset.status, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  if (!asset.content_type.empty()) soup_message_headers_replace(headers, "Content-Type", asset.content_type.c_str());
  soup_message_headers_replace(headers, "Cache-Control", asset.cache_control.c_str());
  if (asset.content_security_policy)
    soup_message_headers_replace(headers, "Content-Security-Policy", asset.content_security_policy->c_str());
  if (asset.body.empty()) return;
  // The body moves to the heap and GBytes borrows it without a copy; the free function deletes it
  // with the last reference.
  auto* body = new Bytes(std::move(asset.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer b) { delete static_cast<Bytes*>(b); }, body);
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), bytes);
  // The message body holds its own reference by now.
  g_bytes_unref(bytes);
}

class LocalhostPlugin final : public Plugin {
 public:
  LocalhostPlugin(PickedPort port, AssetSource source) : port_(std::move(port)), source_(std::move(source)) {}
  ~LocalhostPlugin() override {
    // Requests must stop first, since the handler holds a bare pointer to this plug-in.
    if (server_) soup_server_disconnect(server_.get());
  }

  std::string_view name() const override { return "localhost"; }

  std::expected<void, std::string> initialize(AppHandle& app) override {
    app_ = &app;
    server_.reset(soup_server_new("server-header", "", nullptr));
    // The null path makes this the handler for every path.
    soup_server_add_handler(server_.get(), nullptr, on_request, this, nullptr);
    g_autoptr(GError) error = nullptr;
    if (!soup_server_listen_socket(server_.get(), port_.socket.get(), static_cast<SoupServerListenOptions>(0), &error))
      return std::unexpected(concat("the local asset server could not listen: ", error->message));
    // The same port on ::1, held since it was picked, so "localhost" answers on both families.
    if (port_.socket_v6 && !soup_server_listen_socket(server_.get(), port_.socket_v6.get(),
                                                      static_cast<SoupServerListenOptions>(0), &error))
      return std::unexpected(concat("the local asset server could not listen on ::1: ", error->message));
    return {};
  }

  bool invoke(AppHandle&, std::string_view, Invocation&, const CommandScopes&, Responder) override { return false; }

 private:
  static void on_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    auto* self = static_cast<LocalhostPlugin*>(data);
    const char* method = soup_server_message_get_method(msg);
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
      soup_server_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
      return;
    }
    GUri* uri = soup_server_message_get_uri(msg);
    std::string target = path ? path : "/";
    if (const char* query = g_uri_get_query(uri)) target += concat("?", query);
    // Decompression may take a while for large assets: it runs on the
    // asynchronous runtime and the answer comes back on the main thread.
    soup_server_message_pause(msg);
    // Keeps the message alive across both threads until the unref after the reply.
    g_object_ref(msg);
    // The task gets copies of the pointer and the source, so it does not touch the plug-in itself.
    AppHandle* app = self->app_;
    AssetSource source = self->source_;
    app->spawn([app, source, msg, target = std::move(target)] {
      auto asset = std::make_shared<ServedAsset>(source(target));
      app->post_to_main([msg, asset] {
        // The reply is filled in before unpausing, which lets it go out.
        respond(msg, std::move(*asset));
        soup_server_message_unpause(msg);
        g_object_unref(msg);
      });
    });
  }

  PickedPort port_;
  AssetSource source_;
  AppHandle* app_ = nullptr;
  GPtr<SoupServer> server_;
};

}  // namespace

std::unique_ptr<Plugin> make_localhost_plugin(PickedPort port, AssetSource source) {
  return std::make_unique<LocalhostPlugin>(std::move(port), std::move(source));
}
