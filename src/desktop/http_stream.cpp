#include "desktop/http_stream.hpp"

#include <libsoup/soup.h>

#include "config/app_config.hpp"
#include "framework/text.hpp"

namespace desktop {

namespace {
constexpr std::string_view kTerminatedEarly = "Connection terminated unexpectedly";
}  // namespace

std::string download_user_agent() { return concat(config::kProductSlug, "/", config::kVersion); }

struct HttpStream::Impl {
  GMainContext* context = nullptr;
  SoupSession* session = nullptr;
  SoupMessage* message = nullptr;
  GInputStream* body = nullptr;
  goffset expected_length = -1;  // bytes the response declares, when they arrive undecoded
  goffset received = 0;

  Impl() : context(g_main_context_new()) { g_main_context_push_thread_default(context); }
  ~Impl() {
    if (body) {
      g_input_stream_close(body, nullptr, nullptr);
      g_object_unref(body);
    }
    if (message) g_object_unref(message);
    if (session) g_object_unref(session);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

std::expected<HttpStream, std::string> HttpStream::open(const std::string& url) {
  auto impl = std::make_unique<Impl>();
  std::string agent = download_user_agent();
  // "timeout" bounds connecting and each wait on the socket; there is no
  // limit on the whole transfer, so a slow download runs while data arrives.
  impl->session = soup_session_new_with_options("user-agent", agent.c_str(), "timeout", kConnectTimeoutSeconds,
                                                "idle-timeout", 0u, nullptr);
  if (!impl->session) return std::unexpected(std::string("could not create the download client"));
  impl->message = soup_message_new(SOUP_METHOD_GET, url.c_str());
  if (!impl->message) return std::unexpected(concat("invalid URL: ", url));
  g_autoptr(GError) error = nullptr;
  impl->body = soup_session_send(impl->session, impl->message, nullptr, &error);
  if (!impl->body) return std::unexpected(std::string(error ? error->message : "request failed"));
  // The client reports a connection closed before the declared length as a
  // normal end of the body; keep the length to tell the two apart.
  SoupMessageHeaders* headers = soup_message_get_response_headers(impl->message);
  const char* coding = soup_message_headers_get_one(headers, "Content-Encoding");
  bool identity = !coding || g_ascii_strcasecmp(coding, "identity") == 0;
  if (identity && soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
    impl->expected_length = soup_message_headers_get_content_length(headers);
  return HttpStream(std::move(impl));
}

HttpStream::HttpStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpStream::HttpStream(HttpStream&&) noexcept = default;
HttpStream::~HttpStream() = default;

unsigned HttpStream::status() const { return soup_message_get_status(impl_->message); }

std::string HttpStream::status_line() const {
  unsigned code = status();
  const char* phrase = soup_status_get_phrase(code);
  return phrase && *phrase ? concat(code, " ", phrase) : concat(code);
}

std::expected<std::size_t, std::string> HttpStream::read(void* buffer, std::size_t size) {
  g_autoptr(GError) error = nullptr;
  gssize n = g_input_stream_read(impl_->body, buffer, size, nullptr, &error);
  if (n < 0) return std::unexpected(std::string(error ? error->message : "read failed"));
  impl_->received += n;
  if (n == 0 && impl_->expected_length >= 0 && impl_->received < impl_->expected_length)
    return std::unexpected(std::string(kTerminatedEarly));
  return static_cast<std::size_t>(n);
}

}  // namespace desktop
