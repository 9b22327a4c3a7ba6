/*
 * Serves scripted answers to HTTP clients under test. The constructor starts a thread with its own
 * GLib main context and returns once the port is known; the destructor stops the loop and joins
 * the thread. Requests pass through one dispatcher that finds the handler by path. The handler map
 * does not change after construction, so the server thread reads it without a lock.
 */
#pragma once
// A loopback HTTP or HTTPS server for tests, on a thread of its own. Handlers
// run on that thread. For HTTPS the test makes a self-signed certificate with
// the openssl command; only the test's trust file names it.
#include <libsoup/soup.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

class LocalHttpServer {
 public:
  using Handler = std::function<void(SoupServerMessage*)>;

  // `tls_dir`: where to make cert.pem and key.pem; empty for plain HTTP.
  explicit LocalHttpServer(std::map<std::string, Handler> handlers, std::string tls_dir = {})
      : handlers_(std::move(handlers)), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    if (!tls_dir.empty()) {
      cert_file_ = tls_dir + "/cert.pem";
      std::string cmd =
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost "
          "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
          tls_dir + "/key.pem' -out '" + cert_file_ + "' 2>/dev/null";
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
    std::promise<void> ready;
    thread_ = std::thread([this, tls_dir, &ready] {
      // libsoup works in the thread's default context, so this comes before the server is made;
      // otherwise loop_ would never dispatch a request.
      g_main_context_push_thread_default(context_);
      GTlsCertificate* cert = nullptr;
      if (!tls_dir.empty())
        cert = g_tls_certificate_new_from_files(cert_file_.c_str(), (tls_dir + "/key.pem").c_str(), nullptr);
      server_ = cert ? soup_server_new("tls-certificate", cert, nullptr) : soup_server_new(nullptr, nullptr);
      if (cert) g_object_unref(cert);
      soup_server_add_handler(server_, nullptr, &LocalHttpServer::dispatch, this, nullptr);
      // Port 0 lets the system pick a free port; the real number is read back from the server's
      // URIs.
      soup_server_listen_local(
          server_, 0,
          static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY | (cert ? SOUP_SERVER_LISTEN_HTTPS : 0)),
          nullptr);
      GSList* uris = soup_server_get_uris(server_);
      port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
      g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
      ready.set_value();
      g_main_loop_run(loop_);
      soup_server_disconnect(server_);
      g_object_unref(server_);
      g_main_context_pop_thread_default(context_);
    });
    // port_ is set before the promise, so port() and url() need no lock once the constructor
    // returns.
    ready.get_future().wait();
  }

  ~LocalHttpServer() {
    // Queues the quit as a one-shot source on the server's context. A direct g_main_loop_quit()
    // that came before g_main_loop_run() would be lost, and the join would hang.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  int port() const { return port_; }
  const std::string& cert_file() const { return cert_file_; }
  std::string url(const std::string& path, bool tls = false) const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  static void reply(SoupServerMessage* msg, int status, const std::string& body,
                    const char* content_type = "application/octet-stream") {
    soup_server_message_set_status(msg, status, nullptr);
    // Copied because libsoup sends the body after the handler returns, when `body` may be gone.
    soup_server_message_set_response(msg, content_type, SOUP_MEMORY_COPY, body.data(), body.size());
  }

  static void redirect(SoupServerMessage* msg, int status, const std::string& location) {
    soup_server_message_set_status(msg, status, nullptr);
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Location", location.c_str());
  }

 private:
  static void dispatch(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
    auto* s = static_cast<LocalHttpServer*>(self);
    // The match is exact: a handler for "/a" does not get "/a/".
    auto it = s->handlers_.find(path);
    if (it == s->handlers_.end()) return reply(msg, 404, "not found");
    it->second(msg);
  }

  std::map<std::string, Handler> handlers_;
  // Must stay declared before loop_, whose initializer uses it.
  GMainContext* context_;
  GMainLoop* loop_;
  SoupServer* server_ = nullptr;
  std::thread thread_;
  int port_ = 0;
  std::string cert_file_;
};
