/*
 * Turns a POST on the scheme into a command call for the application and the result into a
 * response. on_request checks the window, method and command name, fills a PendingCall and has the
 * body read at once or on the asynchronous runtime; body_read then picks the payload type and
 * dispatch routes the call. The PendingCall is shared by these steps and by the responder, so the
 * request stays referenced until the answer is sent on the main thread.
 */
#include "ipc_scheme.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "application.hpp"
#include "bridge_script.hpp"
#include "gobject_ptr.hpp"
#include "web_window.hpp"

namespace {

// Holds what must outlive on_request: its own reference to the request and the origin the answer
// is made out to.
struct PendingCall {
  Application* app;
  GPtr<WebKitURISchemeRequest> request;
  Invocation call;
  std::string origin;
};

void finish(WebKitURISchemeRequest* request, int status, const std::string& body, const std::string& origin,
            const char* allow_headers = nullptr) {
  // The bytes are copied here, so body may be a temporary even though WebKit reads the stream
  // later.
  g_autoptr(GBytes) bytes = g_bytes_new(body.data(), body.size());
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Methods", "POST, OPTIONS");
  soup_message_headers_append(headers, "Access-Control-Allow-Headers", allow_headers ? allow_headers : "*");
  soup_message_headers_append(headers, "Access-Control-Max-Age", "600");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Invalid UTF-8 is replaced instead of making dump throw.
std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void answer(PendingCall& pending, const CommandResult& result) {
  if (result)
    finish(pending.request.get(), 200, json_text(*result), pending.origin);
  else
    finish(pending.request.get(), 400, json_text(Json(result.error())), pending.origin);
}

void dispatch(std::shared_ptr<PendingCall> pending) {
  Application& app = *pending->app;
  // Only the call is moved out; request and origin stay behind for the answer.
  auto call = std::move(pending->call);
  app.route(std::move(call), Responder([&app, pending](CommandResult result) {
              if (app.on_main_thread()) return answer(*pending, result);
              app.post_to_main([pending, result = std::move(result)] { answer(*pending, result); });
            }));
}

// Reads the whole body in large chunks; runs on the asynchronous runtime so a
// big upload never holds up the main thread.
std::optional<Bytes> read_body(GInputStream* stream, std::size_t expected) {
  Bytes body;
  body.reserve(expected);
  constexpr std::size_t kChunk = 4 << 20;
  for (;;) {
    // The vector grows by a whole chunk before a read and shrinks to what arrived: for 1000 bytes
    // it goes 0, 4194304, 1000, then 4195304 and back to 1000 when the next read returns 0.
    std::size_t at = body.size();
    body.resize(at + kChunk);
    gssize n = g_input_stream_read(stream, body.data() + at, kChunk, nullptr, nullptr);
    if (n < 0) return std::nullopt;
    body.resize(at + static_cast<std::size_t>(n));
    if (n == 0) return body;
  }
}

void body_read(std::shared_ptr<PendingCall> pending, std::optional<Bytes> body) {
  if (!body)
    return finish(pending->request.get(), 400, json_text(Json("could not read the request body")), pending->origin);
  auto type = pending->call.headers.find("content-type");
  // A prefix match, so "application/json; charset=utf-8" counts too; without the header the body
  // stays raw bytes.
  if (type != pending->call.headers.end() && type->second.starts_with("application/json")) {
    auto args = Json::parse(body->begin(), body->end(), nullptr, false);
    // Parsing does not throw here; bad input, an empty body included, comes back as discarded.
    if (args.is_discarded())
      return finish(pending->request.get(), 400, json_text(Json("invalid JSON body")), pending->origin);
    pending->call.payload = std::move(args);
  } else {
    pending->call.payload = std::move(*body);
  }
  dispatch(std::move(pending));
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<Application*>(data);
  WebWindow* window = app.window_for_view(webkit_uri_scheme_request_get_web_view(request));
  if (!window) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "no such window");
    return webkit_uri_scheme_request_finish_error(request, error);
  }
  const std::string origin = window->origin();
  SoupMessageHeaders* in_headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method && std::strcmp(method, "OPTIONS") == 0) {
    // The preflight gets the header names it asked for echoed back, or "*" when it named none.
    const char* wanted =
        in_headers ? soup_message_headers_get_one(in_headers, "Access-Control-Request-Headers") : nullptr;
    return finish(request, 204, "", origin, wanted);
  }
  if (!method || std::strcmp(method, "POST") != 0)
    return finish(request, 405, json_text(Json("the bridge only takes POST")), origin);

  const char* path = webkit_uri_scheme_request_get_path(request);
  // The command is the path without its slash, percent-decoded: "/read%5Ffile" gives "read_file".
  // A malformed escape gives null and is refused below.
  g_autofree char* command = path && *path == '/' ? g_uri_unescape_string(path + 1, nullptr) : nullptr;
  if (!command || !*command || !g_utf8_validate(command, -1, nullptr))
    return finish(request, 400, json_text(Json("invalid command name")), origin);

  auto pending = std::make_shared<PendingCall>();
  pending->app = &app;
  pending->request = g_ref(request);
  pending->origin = origin;
  pending->call.command = command;
  // Who is calling comes from WebKit: the requesting view's window and page.
  pending->call.window_label = window->label();
  pending->call.page_url = window->page_url();
  if (in_headers)
    soup_message_headers_foreach(
        in_headers,
        [](const char* name, const char* value, gpointer map) {
          // Lower case makes the lookups of "content-type" and "content-length" work; a repeated
          // header keeps its last value.
          g_autofree char* lower = g_ascii_strdown(name, -1);
          (*static_cast<std::map<std::string, std::string>*>(map))[lower] = value;
        },
        &pending->call.headers);

  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);  // transfer full
  if (!body) {
    pending->call.payload = Bytes{};
    return dispatch(std::move(pending));
  }
  GPtr<GInputStream> owned_body(body);
  // Only a size hint: a missing or unreadable length leaves 0, and the cap of 1 GiB bounds what is
  // reserved, not what is read.
  std::size_t expected = 0;
  if (auto length = pending->call.headers.find("content-length"); length != pending->call.headers.end())
    expected = std::min<std::size_t>(std::strtoull(length->second.c_str(), nullptr, 10), std::size_t(1) << 30);
  // A small body (a JSON call) is read at once; a large one on the asynchronous runtime.
  constexpr std::size_t kInlineBody = 64 << 10;
  // 65536 bytes still count as small; an unknown length, 0, goes the asynchronous way because the
  // body could be large.
  if (expected > 0 && expected <= kInlineBody) return body_read(std::move(pending), read_body(body, expected));
  auto stream = std::shared_ptr<GInputStream>(owned_body.release(), GObjectUnref());
  app.spawn([&app, pending, stream, expected] {
    // The shared pointer lets the body reach the main thread without being copied along with the
    // lambda.
    auto bytes = std::make_shared<std::optional<Bytes>>(read_body(stream.get(), expected));
    app.post_to_main([pending, bytes] { body_read(pending, std::move(*bytes)); });
  });
}

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, Application& app) {
  webkit_web_context_register_uri_scheme(context, kIpcScheme.data(), on_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // The page has another origin than this scheme, so its requests need CORS; marking the scheme
  // secure keeps them from being blocked as mixed content.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kIpcScheme.data());
  webkit_security_manager_register_uri_scheme_as_secure(security, kIpcScheme.data());
}
