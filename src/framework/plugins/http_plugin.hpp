#pragma once
// The HTTP plug-in ("http"): requests made natively for the page, limited to
// the URL scope the permission check hands over (every redirect hop included).
//   fetch {clientConfig: {method, url, headers, data, maxRedirections}} → rid
//     headers: [[name, value], ...] or {name: value}; data: bytes as an array of
//     numbers, a text, or null
//   fetch_send {rid} → {status, statusText, headers: [[name, value], ...], url, rid}
//   fetch_read_body {rid} → the next piece of the body as bytes (a JSON binary
//     value, at most 64 KiB); an empty piece ends the body
//   fetch_cancel {rid}, fetch_cancel_body {rid} → null
// All network work runs on the plug-in's own thread; bodies stream in pieces.
// A redirect to another origin drops Authorization, Proxy-Authorization and Cookie.
// A response the page leaves unread for `unread_body_limit` (no fetch_read_body
// after its head or its last piece) is cancelled and its rid forgotten, and so is
// every request of a page that goes away: each holds one of the few connections
// to its host.
#include <chrono>
#include <memory>

#include "framework/plugin.hpp"
#include "framework/soup_worker.hpp"

inline constexpr std::chrono::milliseconds kUnreadBodyLimit{60'000};

std::unique_ptr<Plugin> make_http_plugin(SoupWorkerOptions options = {},
                                         std::chrono::milliseconds unread_body_limit = kUnreadBodyLimit);
