#include "url_pattern.hpp"

#include <glib.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "text.hpp"

namespace {

struct UriFree {
  void operator()(GUri* u) const { g_uri_unref(u); }
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct UrlParts {
  std::string scheme;
  std::optional<std::string> authority;  // host[:port], only for URLs with a host
  std::string rest;                      // path[?query][#fragment]
};

// Normalising fills in the scheme's port; a pattern names it only when it differs.
int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return -1;
}

bool plain_host(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') return host.back() == ']';  // IP literal, as GLib checked it
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  return true;
}

// The URL as the HTTP stack sees it; nullopt when it does not parse or its
// host is anything but a plain name or address.
std::optional<UrlParts> parse_url(std::string_view url) {
  auto flags = static_cast<GUriFlags>(G_URI_FLAGS_HAS_PASSWORD | G_URI_FLAGS_ENCODED_PATH | G_URI_FLAGS_ENCODED_QUERY |
                                      G_URI_FLAGS_ENCODED_FRAGMENT | G_URI_FLAGS_SCHEME_NORMALIZE);
  std::string owned(url);
  std::unique_ptr<GUri, UriFree> uri(g_uri_parse(owned.c_str(), flags, nullptr));
  if (!uri) return std::nullopt;
  UrlParts out;
  out.scheme = lower(g_uri_get_scheme(uri.get()));
  const char* host = g_uri_get_host(uri.get());
  if (host && *host) {
    if (g_uri_get_userinfo(uri.get())) return std::nullopt;
    std::string h = lower(host);
    if (h.find(':') != std::string::npos && h.front() != '[') h = concat("[", h, "]");
    if (!plain_host(h)) return std::nullopt;
    int port = g_uri_get_port(uri.get());
    out.authority = port > 0 && port != default_port(out.scheme) ? concat(h, ":", port) : h;
  }
  out.rest = g_uri_get_path(uri.get());
  if (const char* q = g_uri_get_query(uri.get())) out.rest += concat("?", q);
  if (const char* f = g_uri_get_fragment(uri.get())) out.rest += concat("#", f);
  return out;
}

struct PatternParts {
  std::string scheme;
  std::optional<std::string> authority;
  std::string rest;
};

std::optional<PatternParts> parse_pattern(std::string_view pattern) {
  auto colon = pattern.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  PatternParts out{lower(pattern.substr(0, colon)), std::nullopt, {}};
  auto after = pattern.substr(colon + 1);
  if (!after.starts_with("//")) {
    out.rest = std::string(after);
    return out;
  }
  after.remove_prefix(2);
  auto end = after.find_first_of("/?#");
  out.authority = lower(after.substr(0, end));
  out.rest = end == std::string_view::npos ? "*" : std::string(after.substr(end));
  return out;
}

}  // namespace

bool glob_matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool url_matches(std::string_view pattern, std::string_view url) {
  auto pat = parse_pattern(pattern);
  auto parts = parse_url(url);
  if (!pat || !parts || pat->scheme != parts->scheme) return false;
  if (pat->authority.has_value() != parts->authority.has_value()) return false;
  if (pat->authority && !glob_matches(*pat->authority, *parts->authority)) return false;
  return glob_matches(pat->rest, parts->rest);
}

namespace {

bool any_matches(const std::vector<Json>& values, std::string_view url) {
  for (const auto& v : values) {
    if (!v.is_object()) continue;
    auto it = v.find("url");
    if (it != v.end() && it->is_string() && url_matches(it->get<std::string>(), url)) return true;
  }
  return false;
}

}  // namespace

std::expected<void, std::string> check_url_scope(const CommandScopes& scopes, std::string_view url) {
  if (any_matches(scopes.allow, url) && !any_matches(scopes.deny, url)) return {};
  return std::unexpected(concat("url not allowed on the configured scope: ", url));
}
