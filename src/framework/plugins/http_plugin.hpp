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
#include <memory>

#include "framework/plugin.hpp"
#include "framework/soup_worker.hpp"

std::unique_ptr<Plugin> make_http_plugin(SoupWorkerOptions options = {});
