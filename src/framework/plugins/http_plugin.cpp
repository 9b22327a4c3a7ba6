/*
 * Makes HTTP requests for pages and hands the answers back piece by piece. A fetch is checked on
 * the calling thread, gets an id at once and is started on the worker, where later commands find
 * it in a map by that id. Sending follows redirects by hand, then the head is told to whoever
 * waits, and each body read returns one piece until an empty one ends it. The map and the state of
 * a started request are touched on the worker alone, so they need no lock. An idle timer frees
 * answers that nobody reads.
 */
#include "http_plugin.hpp"

#include <atomic>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "framework/command_args.hpp"
#include "framework/text.hpp"
#include "framework/url_pattern.hpp"

namespace {

// The most that one body read returns.
constexpr gsize kPiece = 64 * 1024;
constexpr std::uint64_t kDefaultRedirects = 20;

struct BytesUnref {
  void operator()(GBytes* b) const {
    if (b) g_bytes_unref(b);
  }
};

// One fetch from start to end, across all its redirects. It is filled in on the calling thread,
// then belongs to the worker. The map and each pending async call hold a share, so a callback can
// still use a request that was dropped meanwhile.
struct Request {
  ~Request() { stop_timer(); }
  // Destroying the source detaches it from the worker's context, and the unref gives back the
  // reference kept here. Clearing the pointer makes a second call harmless.
  void stop_timer() {
    if (!idle_timer) return;
    g_source_destroy(idle_timer);
    g_source_unref(idle_timer);
    idle_timer = nullptr;
  }
  std::uint32_t rid = 0;
  std::string window_label;  // the window whose page made the request
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::unique_ptr<GBytes, BytesUnref> body;
  // Kept from the original call, because each redirect target is checked against the same scopes.
  CommandScopes scopes;
  std::uint64_t redirects_left = kDefaultRedirects;
  // One cancellable serves the send, every redirect and the body reads, so cancelling it stops
  // whichever is in progress.
  GPtr<GCancellable> cancellable{g_cancellable_new()};
  GPtr<SoupMessage> message;
  GPtr<GInputStream> stream;
  // Stays at sending while redirects are followed.
  enum class Phase { sending, arrived, failed } phase = Phase::sending;
  std::string error;
  std::vector<Responder> waiting;  // fetch_send callers before the answer arrived
  // At most one read may be pending on the stream; while it is, the idle timer is off.
  bool reading = false;
  bool empty = false;             // an answer without a body, closed as soon as it came
  GSource* idle_timer = nullptr;  // frees a response the page leaves unread (worker context)
};

// Drops credentials that must not follow a redirect to another origin.
void drop_credentials(std::vector<std::pair<std::string, std::string>>& headers) {
  // Header names are compared without regard to case. The removal is permanent: a later redirect
  // back to the first origin does not bring the credentials back.
  std::erase_if(headers, [](const auto& h) {
    return g_ascii_strcasecmp(h.first.c_str(), "authorization") == 0 ||
           g_ascii_strcasecmp(h.first.c_str(), "proxy-authorization") == 0 ||
           g_ascii_strcasecmp(h.first.c_str(), "cookie") == 0;
  });
}

// Scheme, host and port of an absolute URL ("" when it has none).
std::string origin_of_url(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (!uri) return {};
  const char* host = g_uri_get_host(uri);
  // The port is part of the result, so the same host on 443 and on 8443 counts as two origins.
  std::string out = concat(g_uri_get_scheme(uri), "://", host ? host : "", ":", g_uri_get_port(uri));
  g_uri_unref(uri);
  return out;
}

// Accepts what may stand as a method or header name: "GET" passes, while an empty string, a space,
// a control character, a separator or a non-ASCII byte does not.
bool token(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 32 || c >= 127 ||
        std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

bool header_value(std::string_view s) {
  // The explicit length 3 keeps the NUL in the set; without it the literal would end there and NUL
  // would be let through. A line break would end the header early.
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Servers may send header bytes that are not UTF-8; the page gets them with
// replacement characters rather than an answer that cannot be encoded.
std::string utf8(const char* text) {
  if (g_utf8_validate(text, -1, nullptr)) return text;
  gchar* valid = g_utf8_make_valid(text, -1);
  std::string out = valid;
  g_free(valid);
  return out;
}

class HttpPlugin;

// Carried through the async send. The plug-in pointer is plain, which relies on the destructor
// stopping the worker before the plug-in's members go.
struct Pending {
  HttpPlugin* plugin;
  std::shared_ptr<Request> request;
};

class HttpPlugin final : public Plugin {
 public:
  HttpPlugin(SoupWorkerOptions options, std::chrono::milliseconds unread_body_limit)
      : unread_body_limit_(unread_body_limit), worker_(std::make_unique<SoupWorker>(std::move(options))) {}
  // A message completes on the context that sent it, so the requests still
  // open (a body the page never finished reading holds its message) are
  // cancelled and let go on the worker before it stops, never on this thread.
  ~HttpPlugin() override {
    worker_->post([this] {
      // Set first, so that a redirect arriving during shutdown does not start another hop.
      stopping_ = true;
      // With the map emptied, callbacks that still arrive find no entry and arm no new timer. The
      // local copy releases its shares at the end of this task, on the worker.
      auto open = std::move(requests_);
      requests_.clear();
      for (auto& [rid, r] : open) {
        r->stop_timer();
        g_cancellable_cancel(r->cancellable.get());
      }
    });
    worker_->stop();
  }

  std::string_view name() const override { return "http"; }

  // Argument errors are answered here and count as handled; false is returned just for an unknown
  // command.
  bool invoke(AppHandle&, std::string_view command, Invocation& call, const CommandScopes& scopes,
              Responder respond) override {
    CommandArgs args(call);
    if (command == "fetch") {
      auto request = decode(call, args, scopes);
      if (!request) {
        respond(std::unexpected(request.error()));
        return true;
      }
      auto rid = (*request)->rid;
      // The start is posted before the id is answered, so a fetch_send that uses the id is posted
      // behind it and finds the request in the map.
      worker_->post([this, r = *request] { start(r); });
      // Tells just the id. A network failure is reported later, through fetch_send.
      respond(Json(rid));
      return true;
    }
    using Action = void (HttpPlugin::*)(std::uint32_t, Responder);
    Action action = command == "fetch_send"          ? &HttpPlugin::send
                    : command == "fetch_read_body"   ? &HttpPlugin::read_body
                    : command == "fetch_cancel"      ? &HttpPlugin::cancel
                    : command == "fetch_cancel_body" ? &HttpPlugin::cancel_body
                                                     : nullptr;
    if (!action) return false;
    auto rid = args.u32("rid");
    if (!rid) {
      respond(std::unexpected(rid.error()));
      return true;
    }
    // The id is already checked to be a number; whether it names a request can be decided on the
    // worker alone.
    worker_->post([this, action, rid = *rid, respond] { (this->*action)(rid, respond); });
    return true;
  }

  void page_unloaded(AppHandle&, std::string_view window_label) override {
    worker_->post([this, label = std::string(window_label)] {
      // The ids are collected first because drop() erases from the map, which would invalidate the
      // iterator of the loop.
      std::vector<std::uint32_t> gone;
      for (const auto& [rid, r] : requests_)
        if (r->window_label == label) gone.push_back(rid);
      for (auto rid : gone) drop(rid);
    });
  }

 private:
  // Turns clientConfig into a Request without touching the worker's state, so a refused call
  // leaves nothing behind.
  std::expected<std::shared_ptr<Request>, std::string> decode(const Invocation& call, const CommandArgs& args,
                                                              const CommandScopes& scopes) {
    auto config = args.value("clientConfig");
    if (!config) return std::unexpected(config.error());
    auto bad = [&](std::string_view why) {
      return std::unexpected(concat("invalid args `clientConfig` for command `", call.command, "`: ", why));
    };
    if (!config->is_object()) return bad(json_type_message(*config, "struct ClientConfig"));
    auto r = std::make_shared<Request>();
    const Json& c = *config;
    // `c` is const, and indexing a const object with an absent key is undefined, so contains()
    // must come first.
    if (!c.contains("url") || !c["url"].is_string()) return bad("missing field `url`");
    r->url = c["url"].get<std::string>();
    // A method that is absent or not a string becomes GET. Its case is kept as given.
    r->method = c.contains("method") && c["method"].is_string() ? c["method"].get<std::string>() : "GET";
    if (!token(r->method)) return bad("invalid HTTP method");
    if (auto h = c.find("headers"); h != c.end() && !h->is_null()) {
      // Headers come as an object or as a list of pairs. The list can repeat a name; an object
      // entry whose value is not a string is skipped, whereas a malformed pair refuses the call.
      if (h->is_object()) {
        for (auto it = h->begin(); it != h->end(); ++it)
          if (it.value().is_string()) r->headers.emplace_back(it.key(), it.value().get<std::string>());
      } else if (h->is_array()) {
        for (const auto& pair : *h)
          if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            r->headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
          else
            return bad("headers must be [name, value] pairs");
      } else {
        return bad("headers must be [name, value] pairs");
      }
      // Runs after both forms have been read, so neither can bypass the check.
      for (const auto& [k, v] : r->headers)
        if (!token(k) || !header_value(v)) return bad("invalid header");
    }
    if (auto d = c.find("data"); d != c.end() && !d->is_null()) {
      std::vector<std::uint8_t> bytes;
      if (d->is_string()) {
        auto s = d->get<std::string>();
        bytes.assign(s.begin(), s.end());
      } else if (d->is_array()) {
        for (const auto& b : *d) {
          // 0 and 255 pass; -1, 256 and 1.5 are refused. An unsigned number too large for int64
          // turns negative in the conversion and is refused as well.
          if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
            return bad("data must be bytes");
          bytes.push_back(static_cast<std::uint8_t>(b.get<std::int64_t>()));
        }
      } else if (d->is_binary()) {
        bytes.assign(d->get_binary().begin(), d->get_binary().end());
      } else {
        return bad("data must be bytes");
      }
      // g_bytes_new copies the data, so the vector may go out of scope. Empty data still sets a
      // body, of length zero.
      r->body.reset(g_bytes_new(bytes.data(), bytes.size()));
    }
    // A negative or non-integer value leaves the default in place; 0 makes the first redirect an
    // error.
    if (auto m = c.find("maxRedirections"); m != c.end() && m->is_number_integer() && m->get<std::int64_t>() >= 0)
      r->redirects_left = static_cast<std::uint64_t>(m->get<std::int64_t>());
    if (auto ok = check_url_scope(scopes, r->url); !ok) return std::unexpected(ok.error());
    r->scopes = scopes;
    r->window_label = call.window_label;
    // Taken last, so refused calls use up no id. The counter is atomic, which keeps ids distinct
    // when calls arrive on several threads.
    r->rid = next_rid_++;
    return r;
  }

  // Worker thread from here on.

  void start(std::shared_ptr<Request> r) {
    // Reached for a new request and again for each redirect, with the same Request and id.
    if (stopping_) return fail(r, "Request cancelled");  // a redirect's next hop, at quit
    requests_[r->rid] = r;
    r->message.reset(soup_message_new(r->method.c_str(), r->url.c_str()));
    // The page already has its id by now, so the error is stored and told when it calls
    // fetch_send.
    if (!r->message) return fail(r, concat("invalid url: ", r->url));
    // The library must not follow redirects itself, since follow() has to check the scope, count
    // the hops and drop credentials.
    soup_message_add_flags(r->message.get(), SOUP_MESSAGE_NO_REDIRECT);
    auto* headers = soup_message_get_request_headers(r->message.get());
    // Appending keeps repeated names as separate headers, where replacing would leave just the
    // last.
    for (const auto& [k, v] : r->headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
    // The null content type leaves any Content-Type header from the page as it is.
    if (r->body) soup_message_set_request_body_from_bytes(r->message.get(), nullptr, r->body.get());
    soup_session_send_async(worker_->session(), r->message.get(), G_PRIORITY_DEFAULT, r->cancellable.get(), on_sent,
                            new Pending{this, r});
  }

  // Runs when the response head has arrived or the send has failed. The unique_ptr frees the
  // Pending on every way out.
  static void on_sent(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(data));
    GError* error = nullptr;
    GPtr<GInputStream> stream(soup_session_send_finish(SOUP_SESSION(source), result, &error));
    auto& r = p->request;
    if (!stream) {
      std::string why = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "Request cancelled" : error->message;
      g_clear_error(&error);
      return p->plugin->fail(r, why);
    }
    guint status = soup_message_get_status(r->message.get());
    const char* location =
        soup_message_headers_get_one(soup_message_get_response_headers(r->message.get()), "Location");
    // A 3xx without a Location, or one such as 304, goes to the page as an ordinary answer.
    bool redirect = location && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
    if (!redirect) {
      r->stream = std::move(stream);
      r->phase = Request::Phase::arrived;
      // Pages skip reading a body they know is empty, which would hold one of the host's two
      // connections until the unread limit frees it: such a stream is closed at once.
      if (has_no_body(*r, status)) {
        r->empty = true;
        g_input_stream_close_async(r->stream.get(), G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
      }
      // Armed before the callers are told, so the time limit also covers a page that takes the
      // head and never reads the body.
      p->plugin->arm_idle_timer(r);
      auto waiting = std::move(r->waiting);
      for (auto& respond : waiting) respond(p->plugin->head(*r));
      return;
    }
    // `location` points into the current message's headers, so follow() must be done with it
    // before start() replaces the message.
    p->plugin->follow(r, status, location);
  }

  void follow(const std::shared_ptr<Request>& r, guint status, const char* location) {
    GError* error = nullptr;
    // A relative Location is resolved against the URL of the hop that sent it.
    GUri* next = g_uri_parse_relative(soup_message_get_uri(r->message.get()), location,
                                      static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), &error);
    if (!next) {
      g_clear_error(&error);
      return fail(r, concat("invalid redirect location: ", location));
    }
    char* text = g_uri_to_string(next);
    std::string url = text;
    g_free(text);
    g_uri_unref(next);
    // Each hop passes the scope check again; otherwise an allowed URL could lead to one outside
    // the scope.
    if (auto ok = check_url_scope(r->scopes, url); !ok) return fail(r, ok.error());
    // With a limit of 1 the first redirect lowers the count to 0 and is followed, and the second
    // ends here.
    if (r->redirects_left == 0) return fail(r, "too many redirects");
    --r->redirects_left;
    // Credentials were given for the first origin, not for whoever it sends us to.
    if (origin_of_url(url) != origin_of_url(r->url)) drop_credentials(r->headers);
    // A 303 turns everything but HEAD into GET, and a 301 or 302 does so just for POST. So a PUT
    // answered with 302 stays a PUT with its body, and 307 and 308 change nothing.
    if (status == 303 ? r->method != "HEAD" : (status == 301 || status == 302) && r->method == "POST") {
      r->method = "GET";
      r->body.reset();
    }
    // Updated after the origin comparison, which needs the previous hop's URL. The head later
    // reports this one as the final URL.
    r->url = url;
    // Callers already waiting stay in the list and are answered by the last hop.
    start(r);
  }

  static bool has_no_body(const Request& r, guint status) {
    if (r.method == "HEAD" || status < 200 || status == 204 || status == 304) return true;
    auto* headers = soup_message_get_response_headers(r.message.get());
    // Just a declared length of zero counts. A chunked answer that turns out empty is read
    // normally, and its first read returns the empty piece.
    return soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
           soup_message_headers_get_content_length(headers) == 0;
  }

  // Headers are a list of pairs rather than an object, so repeated names such as Set-Cookie all
  // survive.
  Json head(const Request& r) const {
    Json headers = Json::array();
    SoupMessageHeadersIter it;
    const char *k, *v;
    soup_message_headers_iter_init(&it, soup_message_get_response_headers(r.message.get()));
    while (soup_message_headers_iter_next(&it, &k, &v)) headers.push_back(Json::array({utf8(k), utf8(v)}));
    const char* reason = soup_message_get_reason_phrase(r.message.get());
    return Json{{"status", soup_message_get_status(r.message.get())},
                {"statusText", utf8(reason ? reason : "")},
                {"headers", std::move(headers)},
                {"url", r.url},
                {"rid", r.rid}};
  }

  // With callers waiting, they get the error and the request is forgotten. With none, it stays in
  // the map for a later fetch_send, limited by the idle timer.
  void fail(const std::shared_ptr<Request>& r, std::string why) {
    r->phase = Request::Phase::failed;
    r->error = std::move(why);
    auto waiting = std::move(r->waiting);
    for (auto& respond : waiting) respond(std::unexpected(r->error));
    if (!waiting.empty()) {
      // `waiting` still holds its entries after the loop, which is how this branch knows that
      // someone was told.
      drop(r->rid);  // the failure has been told
    } else if (requests_.contains(r->rid)) {
      arm_idle_timer(r);  // told when asked, if the page asks in time
    }
  }

  // A response the page stops reading (or a failure it never asks about) holds a
  // connection; after `unread_body_limit_` without a read it is cancelled and freed.
  void arm_idle_timer(const std::shared_ptr<Request>& r) {
    // Arming again restarts the full time limit, so each finished read gives the page a fresh one.
    r->stop_timer();
    // A request that was dropped meanwhile must not get a timer, as nothing would be left to free.
    if (!requests_.contains(r->rid)) return;
    struct Fire {
      HttpPlugin* plugin;
      std::uint32_t rid;
    };
    // The reference returned here is the one stop_timer() releases; attaching the source gives the
    // context its own.
    r->idle_timer = g_timeout_source_new(static_cast<guint>(unread_body_limit_.count()));
    g_source_set_callback(
        r->idle_timer,
        [](gpointer data) -> gboolean {
          auto* fire = static_cast<Fire*>(data);
          // The timer carries the id rather than the request, so it keeps nothing alive and does
          // nothing if the entry is gone.
          auto it = fire->plugin->requests_.find(fire->rid);
          if (it != fire->plugin->requests_.end() && !it->second->reading) {
            g_source_unref(it->second->idle_timer);  // this source ends by returning G_SOURCE_REMOVE
            // Cleared before drop(), whose stop_timer() would otherwise release the same source a
            // second time.
            it->second->idle_timer = nullptr;
            fire->plugin->drop(fire->rid);
          }
          return G_SOURCE_REMOVE;
        },
        new Fire{this, r->rid}, [](gpointer data) { delete static_cast<Fire*>(data); });
    g_source_attach(r->idle_timer, worker_->context());
  }

  // Cancels whatever the request still has in flight and forgets it.
  void drop(std::uint32_t rid) {
    auto it = requests_.find(rid);
    if (it == requests_.end()) return;
    // Holds a share across the erase, which could otherwise destroy the request before its timer
    // and cancellable are used.
    auto r = it->second;
    requests_.erase(it);
    r->stop_timer();
    // A send still in progress then ends in on_sent() as cancelled, which answers its waiting
    // callers with "Request cancelled"; a pending read answers its own caller the same way.
    g_cancellable_cancel(r->cancellable.get());
  }

  // Answers the caller itself when the id is unknown, so on null the callers just return and must
  // not respond again.
  std::shared_ptr<Request> find(std::uint32_t rid, const Responder& respond) {
    auto it = requests_.find(rid);
    if (it != requests_.end()) return it->second;
    respond(std::unexpected(concat("resource id ", rid, " is invalid")));
    return nullptr;
  }

  void send(std::uint32_t rid, Responder respond) {
    auto r = find(rid, respond);
    if (!r) return;
    switch (r->phase) {
      case Request::Phase::sending:
        // Answered later by on_sent() or fail(), after any redirects.
        r->waiting.push_back(respond);
        break;
      case Request::Phase::arrived:
        respond(head(*r));
        break;
      case Request::Phase::failed:
        respond(std::unexpected(r->error));
        // A failure is told once; asking again gives the invalid id error.
        drop(rid);
        break;
    }
  }

  // Answers with the next piece of the body. A body of 100 KiB takes at least two reads with data,
  // then one that returns an empty piece and frees the request.
  void read_body(std::uint32_t rid, Responder respond) {
    auto r = find(rid, respond);
    if (!r) return;
    // A second read while one is pending is refused, as the stream allows a single operation at a
    // time.
    if (r->phase != Request::Phase::arrived || r->reading) {
      respond(std::unexpected(r->phase == Request::Phase::failed ? r->error
                                                                 : std::string("the response body is not ready")));
      return;
    }
    // The stream was already closed when the head came, so it is not read; the page gets the same
    // empty piece that ends other bodies.
    if (r->empty) {
      drop(rid);
      respond(Json::binary({}));
      return;
    }
    r->reading = true;
    // While a read is pending the wait is the server's, so a slow one must not count against the
    // page's time limit.
    r->stop_timer();
    struct Read {
      HttpPlugin* plugin;
      std::shared_ptr<Request> request;
      Responder respond;
    };
    g_input_stream_read_bytes_async(
        r->stream.get(), kPiece, G_PRIORITY_DEFAULT, r->cancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Read> read(static_cast<Read*>(data));
          // Reset before the timer is armed again, since the timer skips a request marked as
          // reading.
          read->request->reading = false;
          GError* error = nullptr;
          GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
          if (!bytes) {
            std::string why =
                g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "Request cancelled" : error->message;
            g_clear_error(&error);
            read->plugin->drop(read->request->rid);
            return read->respond(std::unexpected(why));
          }
          gsize size = 0;
          auto* p = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
          // The bytes are copied into the answer before their buffer is released.
          Json piece = Json::binary(std::vector<std::uint8_t>(p, p + size));
          g_bytes_unref(bytes);
          // Zero bytes mark the end of the stream, so the request is forgotten. Otherwise the
          // limit starts anew, unless the request was dropped during the read.
          if (size == 0) {
            read->plugin->drop(read->request->rid);
          } else if (read->plugin->requests_.contains(read->request->rid)) {
            read->plugin->arm_idle_timer(read->request);
          }
          read->respond(std::move(piece));
        },
        new Read{this, r, respond});
  }

  // Answers null on success. Callers waiting for the head or a piece are still answered, by their
  // own callbacks.
  void cancel(std::uint32_t rid, Responder respond) {
    if (find(rid, respond)) {
      drop(rid);
      respond(Json());
    }
  }

  // Head and body share one id and one cancellable, so cancelling the body ends the whole request.
  void cancel_body(std::uint32_t rid, Responder respond) { cancel(rid, std::move(respond)); }

  std::chrono::milliseconds unread_body_limit_;
  std::atomic<std::uint32_t> next_rid_{1};
  std::unordered_map<std::uint32_t, std::shared_ptr<Request>> requests_;  // worker thread only
  bool stopping_ = false;                                                 // worker thread only
  // Declared last and so destroyed first, before the map and flag that its tasks use.
  std::unique_ptr<SoupWorker> worker_;
};

}  // namespace

std::unique_ptr<Plugin> make_http_plugin(SoupWorkerOptions options, std::chrono::milliseconds unread_body_limit) {
  return std::make_unique<HttpPlugin>(std::move(options), unread_body_limit);
}
