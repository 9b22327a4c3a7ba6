#pragma once
// One streamed HTTP GET with the shell's own download client: a fresh session
// per download, the user agent "zentrova-one/<version>", a 30-second time-out on
// connecting (and on any single wait for the server), no cookies or credentials,
// redirects followed. Lives on one thread from open() to destruction.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>

namespace desktop {

class HttpStream {
 public:
  // Sends the request and waits for the response head. Fails with the client's text.
  static std::expected<HttpStream, std::string> open(const std::string& url);

  HttpStream(HttpStream&&) noexcept;
  HttpStream& operator=(HttpStream&&) = delete;
  ~HttpStream();

  unsigned status() const;
  // The status code and its standard reason phrase, e.g. "404 Not Found".
  std::string status_line() const;
  // Up to `size` bytes of the body; 0 at its end. Fails with the client's text.
  std::expected<std::size_t, std::string> read(void* buffer, std::size_t size);

 private:
  struct Impl;
  explicit HttpStream(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

inline constexpr unsigned kConnectTimeoutSeconds = 30;
std::string download_user_agent();

}  // namespace desktop
