// URL patterns of origins and scopes: "*" stays inside the part it stands in.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/url_pattern.hpp"

namespace {

TEST(UrlPattern, MatchesTheTableOfPatternsAndUrls) {
  const std::tuple<const char*, const char*, bool> table[] = {
      // Local page at any port.
      {"http://localhost:*/*", "http://localhost:41234/", true},
      {"http://localhost:*/*", "http://localhost:1420/index.html?x=1#top", true},
      {"http://localhost:*/*", "http://localhost/", false},
      {"http://localhost:*/*", "https://localhost:41234/", false},
      {"http://localhost:*/*", "http://localhost:1@evil.test/", false},
      {"http://localhost:*/*", "http://localhost.evil.test:80/", false},
      {"http://localhost:*/*", "HTTP://LOCALHOST:8080/A", true},
      // The maker's subdomains, never a look-alike.
      {"https://*.zentrova.one/*", "https://app.zentrova.one/", true},
      {"https://*.zentrova.one/*", "https://a.b.zentrova.one/x/y", true},
      {"https://*.zentrova.one/*", "https://zentrova.one/", false},
      {"https://*.zentrova.one/*", "https://evil.test/.zentrova.one/", false},
      {"https://*.zentrova.one/*", "https://evil.test?.zentrova.one/", false},
      {"https://*.zentrova.one/*", "https://app.zentrova.one.evil.test/", false},
      {"https://*.zentrova.one/*", "https://x.zentrova.one@evil.test/", false},
      {"https://*.zentrova.one/*", "https://evil%2Etest%2F.zentrova.one/", false},
      {"https://*.zentrova.one/*", "http://app.zentrova.one/", false},
      {"wss://*.zentrova.one/*", "wss://rt.zentrova.one/socket", true},
      // Fixed hosts and ports of the HTTP scope; default ports are dropped.
      {"http://localhost:3000/*", "http://localhost:3000/auth/login", true},
      {"http://localhost:3000/*", "http://localhost:3001/auth/login", false},
      {"http://localhost:3000/*", "http://localhost:3000@evil.test/", false},
      {"https://api.zentrova.one/*", "https://api.zentrova.one:443/v1", true},
      {"https://api.zentrova.one/*", "https://api.zentrova.one:8443/v1", false},
      {"https://api.zentrova.one/*", "https://api.zentrova.one", true},
      // The open-URL scope: any web URL, with or without a port.
      {"https://*/*", "https://example.com/path", true},
      {"https://*:*/*", "https://example.com:8443/path", true},
      {"http://*/*", "http://127.0.0.1/", true},
      {"http://*/*", "http://[::1]:8080/", true},
      // The opener's global scope.
      {"mailto:*", "mailto:someone@example.com", true},
      {"tel:*", "tel:+15551234567", true},
      {"http://*", "http://example.com/any/path?q=1", true},
      {"https://*", "javascript:alert(1)", false},
      {"mailto:*", "file:///etc/passwd", false},
      // Not URLs at all.
      {"http://*/*", "not a url", false},
      {"http://*/*", "", false},
  };
  for (const auto& [pattern, url, want] : table) EXPECT_EQ(url_matches(pattern, url), want) << pattern << " vs " << url;
}

TEST(UrlPattern, GlobStarMatchesAnyRun) {
  EXPECT_TRUE(glob_matches("main", "main"));
  EXPECT_FALSE(glob_matches("main", "main2"));
  EXPECT_TRUE(glob_matches("*", ""));
  EXPECT_TRUE(glob_matches("a*b*c", "aXXbYYc"));
  EXPECT_FALSE(glob_matches("a*b*c", "aXXbYY"));
}

TEST(UrlScope, AdmitsAllowedAndRefusesDeniedWithTheScopeText) {
  CommandScopes scopes{{Json{{"url", "https://*/*"}}}, {Json{{"url", "https://blocked.test/*"}}}};
  EXPECT_TRUE(check_url_scope(scopes, "https://ok.test/a").has_value());
  EXPECT_EQ(check_url_scope(scopes, "https://blocked.test/a").error(),
            "url not allowed on the configured scope: https://blocked.test/a");
  EXPECT_EQ(check_url_scope(CommandScopes{}, "https://ok.test/").error(),
            "url not allowed on the configured scope: https://ok.test/");
}

}  // namespace
