#pragma once
// One streamed HTTP GET with the shell's own download client: a fresh session
// per download, the user agent "zentrova-one/<version>", a 30-second time-out on
// connecting, a longer one on any single wait for the server after that (the
// response head, each piece of the body), no cookies or credentials, redirects
// followed. Lives on one thread from open() to destruction; `stop` (optional)
// cancels it from any thread.
#include <gio/gio.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>

namespace desktop {

inline constexpr unsigned kConnectTimeoutSeconds = 30;
// How long a connected server may send nothing before the download fails: long
// enough for a slow or briefly stalled link, short enough that a dead one ends.
inline constexpr unsigned kIdleTimeoutSeconds = 300;

struct StreamLimits {
  std::chrono::milliseconds connect{kConnectTimeoutSeconds * 1000};
  std::chrono::milliseconds idle{kIdleTimeoutSeconds * 1000};
};

inline constexpr std::string_view kDownloadCancelled = "Download cancelled";

class HttpStream {
 public:
  // Sends the request and waits for the response head. Fails with the client's text.
  static std::expected<HttpStream, std::string> open(const std::string& url, const StreamLimits& limits = {},
                                                     GCancellable* stop = nullptr);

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

std::string download_user_agent();

}  // namespace desktop
