#pragma once
// Answers a request of the local asset server from the embedded table:
// lookup and fallback rules, decompression, content type, and for the HTML
// page the content-security policy with fresh nonces. No file system access.
#include <optional>
#include <string>
#include <string_view>

#include "invocation.hpp"

struct ServedAsset {
  int status = 200;  // 500 with an empty body when nothing matches
  std::string content_type;
  Bytes body;
  std::optional<std::string> content_security_policy;  // only for the HTML page
  std::string cache_control = "no-cache";
};

// `request_target` is the request line's target ("/assets/x.js?v=1").
ServedAsset serve_asset(std::string_view request_target);

// When serve_asset served something since the last call, lets go of the embedded table's resident
// pages (see release_resident_pages). For the main loop, every few seconds.
void release_served_asset_pages();

struct AssetTable;
struct PolicySettings;

// The same rules over any table and policy settings (tests, benchmarks).
ServedAsset serve_asset_from(const AssetTable& table, std::string_view request_target, const PolicySettings& policy);
