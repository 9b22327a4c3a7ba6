/*
 * An acceptor thread polls the loopback listener and starts one thread per connection, which reads
 * the request head, looks up the path and lets the route write to the socket. Routes and the last
 * head are shared with the test thread under a mutex, and the destructor joins every thread.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for download tests and benchmarks. Each
// route writes its whole response to the socket; every connection is closed
// after one response. Unknown paths answer 404.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TestHttpServer {
 public:
  using Route = std::function<void(int fd)>;

  TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the kernel picks a free one; getsockname below reads back
    // which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~TestHttpServer() {
    // The order matters: once the acceptor is joined, nothing adds to connections_ and nothing
    // polls the listener, so the threads can be joined and the socket closed. A route that never
    // returns would block here.
    stop_ = true;
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  void route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
  }
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  int requests() const { return requests_; }
  std::string last_request_head() const {
    std::lock_guard lock(mutex_);
    return last_head_;
  }

  static bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
      // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
      // has hung up into a false return instead of a SIGPIPE that ends the process.
      ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Each header in extra must bring its own CRLF, because the blank line that ends the head
  // follows directly.
  static std::string head(std::string_view status, std::size_t length, std::string_view extra = {}) {
    return "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n" + std::string(extra) + "\r\n";
  }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms timeout lets the loop notice stop_ when no client connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }
  void serve(int fd) {
    std::string request;
    char buf[4096];
    // Reads up to the blank line or until the client closes; body bytes that arrive in the same
    // read stay in the request text too.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    ++requests_;
    auto sp1 = request.find(' ');
    auto sp2 = request.find(' ', sp1 + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving substr(4, 2), "/a". A query string
    // stays part of the path.
    std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    Route r;
    {
      std::lock_guard lock(mutex_);
      last_head_ = request;
      // The route is copied out so that it runs without the lock; a slow one does not hold up
      // other requests.
      if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
    }
    if (r)
      r(fd);
    else
      send_all(fd, head("404 Not Found", 0));
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched only by the acceptor until it is joined
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::string last_head_;
};
