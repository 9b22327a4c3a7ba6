#pragma once
// URL patterns of the permission tables and the URL scopes: "*" matches any
// run of characters, but only inside the part of the URL it stands in. The
// URL is parsed as the HTTP stack parses it, so a pattern's host part only
// ever meets the real host: "https://*.zentrova.one/*" does not admit
// "https://evil.test/.zentrova.one/", and a URL carrying user information
// ("http://localhost:1@evil.test/") matches no pattern with a host.
//
//   "scheme://authority/rest"  authority = host[:port] (default ports dropped),
//                              rest = path[?query][#fragment]; no rest: any
//   "scheme:rest"              for URLs without a host ("mailto:*", "tel:*")
#include <string_view>

#include "plugin.hpp"

// Glob of `pattern` against `text`, "*" matching any run (also empty).
bool glob_matches(std::string_view pattern, std::string_view text);

bool url_matches(std::string_view pattern, std::string_view url);

// A URL is admitted by `scopes` when some allow value {"url": pattern} matches
// it and no deny value does. Refused: "url not allowed on the configured scope: {url}".
std::expected<void, std::string> check_url_scope(const CommandScopes& scopes, std::string_view url);
