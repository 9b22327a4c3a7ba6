#include "desktop/http_stream.hpp"

#include <libsoup/soup.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "config/app_config.hpp"
#include "framework/text.hpp"

namespace desktop {

namespace {
constexpr std::string_view kTerminatedEarly = "Connection terminated unexpectedly";

// Cancels the transfer when a wait runs past its deadline. The blocking calls
// of the download client have no per-phase limits of their own.
class Watchdog {
 public:
  explicit Watchdog(GCancellable* target) : target_(target), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void arm(std::chrono::milliseconds limit, std::string why) {
    {
      std::lock_guard lock(mutex_);
      deadline_ = std::chrono::steady_clock::now() + limit;
      why_ = std::move(why);
    }
    wake_.notify_one();
  }
  void disarm() {
    std::lock_guard lock(mutex_);
    deadline_.reset();
  }
  // Why the watchdog cancelled the transfer, if it did.
  std::optional<std::string> fired() {
    std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!deadline_) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_ &&
          std::chrono::steady_clock::now() >= *deadline_) {
        deadline_.reset();
        fired_ = why_;
        g_cancellable_cancel(target_);
      }
    }
  }

  GCancellable* target_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::string why_;
  std::optional<std::string> fired_;
  bool quit_ = false;
  std::thread thread_;
};

std::string seconds_text(std::chrono::milliseconds d) {
  auto ms = d.count();
  return ms % 1000 == 0 ? concat(ms / 1000, " seconds") : concat(ms, " ms");
}

}  // namespace

std::string download_user_agent() { return concat(config::kProductSlug, "/", config::kVersion); }

struct HttpStream::Impl {
  StreamLimits limits;
  GCancellable* cancel = nullptr;  // cancelled by `stop` or by the watchdog
  gulong stop_handler = 0;
  GCancellable* stop = nullptr;
  std::unique_ptr<Watchdog> watchdog;
  GMainContext* context = nullptr;
  SoupSession* session = nullptr;
  SoupMessage* message = nullptr;
  GInputStream* body = nullptr;
  goffset expected_length = -1;  // bytes the response declares, when they arrive undecoded
  goffset received = 0;

  Impl() : cancel(g_cancellable_new()), watchdog(std::make_unique<Watchdog>(cancel)), context(g_main_context_new()) {
    g_main_context_push_thread_default(context);
  }
  ~Impl() {
    watchdog.reset();
    if (stop) {
      g_cancellable_disconnect(stop, stop_handler);
      g_object_unref(stop);
    }
    if (body) {
      g_input_stream_close(body, nullptr, nullptr);
      g_object_unref(body);
    }
    if (message) g_object_unref(message);
    if (session) g_object_unref(session);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(cancel);
  }
  // The failure text for an I/O error: a time-out or a stop, or the client's own.
  std::string failure(const GError* error, const char* fallback) {
    if (auto why = watchdog->fired()) return *why;
    if (g_cancellable_is_cancelled(cancel)) return std::string(kDownloadCancelled);
    return error ? error->message : fallback;
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

std::expected<HttpStream, std::string> HttpStream::open(const std::string& url, const StreamLimits& limits,
                                                        GCancellable* stop) {
  auto impl = std::make_unique<Impl>();
  impl->limits = limits;
  if (stop) {
    impl->stop = G_CANCELLABLE(g_object_ref(stop));
    // Runs at once when `stop` is already cancelled.
    impl->stop_handler = g_cancellable_connect(
        stop, G_CALLBACK(+[](GCancellable*, gpointer ours) { g_cancellable_cancel(G_CANCELLABLE(ours)); }),
        impl->cancel, nullptr);
  }
  std::string agent = download_user_agent();
  // The limits are the watchdog's: the client's own "timeout" would apply the
  // connect limit to every wait, failing a download whose server pauses mid-body.
  impl->session =
      soup_session_new_with_options("user-agent", agent.c_str(), "timeout", 0u, "idle-timeout", 0u, nullptr);
  if (!impl->session) return std::unexpected(std::string("could not create the download client"));
  impl->message = soup_message_new(SOUP_METHOD_GET, url.c_str());
  if (!impl->message) return std::unexpected(concat("invalid URL: ", url));
  // Connecting (name look-up and TLS included) gets the connect limit; once
  // connected, the server gets the idle limit to answer.
  g_signal_connect(impl->message, "network-event",
                   G_CALLBACK(+[](SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
                     auto* impl = static_cast<Impl*>(data);
                     if (event == G_SOCKET_CLIENT_RESOLVING)  // a new connection (a redirect's, too)
                       impl->watchdog->arm(impl->limits.connect,
                                           concat("could not connect within ", seconds_text(impl->limits.connect)));
                     if (event == G_SOCKET_CLIENT_COMPLETE)
                       impl->watchdog->arm(impl->limits.idle,
                                           concat("the server sent nothing for ", seconds_text(impl->limits.idle)));
                   }),
                   impl.get());
  impl->watchdog->arm(limits.connect, concat("could not connect within ", seconds_text(limits.connect)));
  g_autoptr(GError) error = nullptr;
  impl->body = soup_session_send(impl->session, impl->message, impl->cancel, &error);
  impl->watchdog->disarm();
  if (!impl->body) return std::unexpected(impl->failure(error, "request failed"));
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
  impl_->watchdog->arm(impl_->limits.idle, concat("the server sent nothing for ", seconds_text(impl_->limits.idle)));
  gssize n = g_input_stream_read(impl_->body, buffer, size, impl_->cancel, &error);
  impl_->watchdog->disarm();
  if (n < 0) return std::unexpected(impl_->failure(error, "read failed"));
  impl_->received += n;
  if (n == 0 && impl_->expected_length >= 0 && impl_->received < impl_->expected_length)
    return std::unexpected(std::string(kTerminatedEarly));
  return static_cast<std::size_t>(n);
}

}  // namespace desktop
