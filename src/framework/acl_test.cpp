// The permission check of bridge calls: window, context, then scopes.
#include "framework/acl.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/build_flavour.hpp"
#include "framework/acl_table.hpp"
#include "framework/text.hpp"
#include "framework/url_pattern.hpp"

namespace {

std::set<std::string> all_commands() {
  std::set<std::string> out;
  for (const auto& e : acl::entries()) out.emplace(e.command);
  return out;
}

std::size_t allowed_count(std::string_view label, std::string_view page) {
  std::size_t n = 0;
  for (const auto& c : all_commands()) n += check_command(c, label, page).has_value();
  return n;
}

const std::string kLocalPage = "http://localhost:41234/";
const std::string kMakerPage = concat("https://app.", config::flavour::kMakerDomain, "/workspace");

TEST(AclCheck, LocalPageOnAnyPortCallsAllCommandsFromMainOnly) {
  for (auto page : {kLocalPage, std::string("http://localhost:1/index.html"),
                    std::string("zentrova-one-asset://localhost/index.html")}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(allowed_count("main", page), 165u);
    EXPECT_EQ(allowed_count("other", page), 0u);
    EXPECT_EQ(allowed_count("main-2", page), 0u);
  }
}

TEST(AclCheck, MakersPageGetsTheGeneralSetButNotProcessOrUpdates) {
  EXPECT_EQ(allowed_count("main", kMakerPage), 159u);
  EXPECT_TRUE(check_command("get_secure_token", "main", kMakerPage).has_value());
  EXPECT_TRUE(check_command("plugin:sql|execute", "main", kMakerPage).has_value());
  for (auto c : {"plugin:process|restart", "plugin:updater|install", "plugin:updater|check"})
    EXPECT_EQ(check_command(c, "main", kMakerPage).error(), concat("Command ", c, " not allowed by ACL"));
}

TEST(AclCheck, OtherPagesAndLookAlikesCallNothing) {
  for (auto page :
       {"https://evil.test/", "https://zentrova.one.evil.test/", "http://localhost:1@evil.test/", "about:blank", ""})
    EXPECT_EQ(allowed_count("main", page), 0u) << page;
}

TEST(AclCheck, RefusesCommandsOutsideTheGrantsWithTheAclText) {
  for (auto c : {"plugin:deep-link|get_current", "plugin:fs|read_file", "plugin:window|close", "no_such_command",
                 "plugin:clipboard-manager|read_text", "GET_APP_INFO", ""})
    EXPECT_EQ(check_command(c, "main", kLocalPage).error(), concat("Command ", c, " not allowed by ACL")) << c;
}

TEST(AclCheck, CoreCommandsGrantedBeyondTheDefaults) {
  for (auto c : {"plugin:window|set_focus", "plugin:window|set_fullscreen", "plugin:window|is_fullscreen",
                 "plugin:event|listen", "plugin:event|unlisten", "plugin:app|version"})
    EXPECT_TRUE(check_command(c, "main", kLocalPage).has_value()) << c;
}

TEST(AclCheck, HttpScopeAdmitsOnlyTheSevenPatterns) {
  for (auto command : {"plugin:http|fetch", "plugin:http|fetch_send", "plugin:http|fetch_cancel_body"}) {
    auto scopes = check_command(command, "main", kLocalPage);
    ASSERT_TRUE(scopes.has_value()) << command;
    EXPECT_EQ(scopes->allow.size(), 7u);
    const std::pair<std::string, bool> table[] = {
        {"http://localhost:3000/auth/login", true},
        {"http://localhost:3005/x", true},
        {"http://localhost:1420/", true},
        {"http://localhost:5173/src/main.tsx", true},
        {concat("https://", config::flavour::kApiHost, "/v1/me"), true},
        {concat("https://", config::flavour::kApiHost2, "/v1/me"), true},
        {concat("https://", config::flavour::kRealtimeHost, "/socket.io/"), true},
        {"https://api.other-service.test/v1", false},
        {"http://localhost:4000/", false},
        {concat("http://", config::flavour::kApiHost, "/v1/me"), false},
        {"http://localhost:3000@evil.test/", false},
    };
    for (const auto& [url, want] : table) {
      auto ok = check_url_scope(*scopes, url);
      EXPECT_EQ(ok.has_value(), want) << url;
      if (!want) {
        EXPECT_EQ(ok.error(), "url not allowed on the configured scope: " + url);
      }
    }
  }
}

TEST(AclCheck, OpenerScopesAdmitWebMailAndPhoneLinks) {
  auto scopes = check_command("plugin:opener|open_url", "main", kLocalPage);
  ASSERT_TRUE(scopes.has_value());
  EXPECT_EQ(scopes->allow.size(), 8u);  // the open-URL scope and the opener's global scope
  for (auto url : {"https://example.com/", "http://example.com:8080/a", "https://example.com:8443/", "mailto:a@b.test",
                   "tel:+15551234567"})
    EXPECT_TRUE(check_url_scope(*scopes, url).has_value()) << url;
  for (auto url : {"file:///etc/passwd", "javascript:alert(1)", "zentrova-one://channel/c1", "ftp://example.com/"})
    EXPECT_FALSE(check_url_scope(*scopes, url).has_value()) << url;
  auto reveal = check_command("plugin:opener|reveal_item_in_dir", "main", kLocalPage);
  ASSERT_TRUE(reveal.has_value());
  EXPECT_EQ(reveal->allow.size(), 4u);  // only the global scope
}

TEST(AclCheck, ApplicationCommandsCarryNoScope) {
  auto scopes = check_command("get_app_info", "main", kLocalPage);
  ASSERT_TRUE(scopes.has_value());
  EXPECT_TRUE(scopes->allow.empty() && scopes->deny.empty());
}

}  // namespace
