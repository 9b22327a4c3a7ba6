// The opener: only URLs inside its scopes reach the system handler.
#include "framework/plugins/opener_plugin.hpp"

#include <gtest/gtest.h>

#include "framework/acl.hpp"
#include "support/plugin_test_app.hpp"

namespace {

// Stands in for the system handler: each call stores its argument and answers success before
// returning, so a test can compare the lists right after the call. A URL or path in a list means
// the plug-in let it through.
class RecordingOpener final : public SystemOpener {
 public:
  void open_url(const std::string& url, std::function<void(std::expected<void, std::string>)> done) override {
    opened.push_back(url);
    done({});
  }
  void reveal(const std::string& path, std::function<void(std::expected<void, std::string>)> done) override {
    revealed.push_back(path);
    done({});
  }
  std::vector<std::string> opened, revealed;
};

TEST(OpenerPlugin, OpensOnlyUrlsInsideItsScopes) {
  // The scopes come from the real permission check for window "main" and this page address, so the
  // table below tests the configured rules together with the plug-in's matching.
  auto scopes = check_command("plugin:opener|open_url", "main", "http://localhost:1420/");
  ASSERT_TRUE(scopes.has_value());
  auto recorder = std::make_shared<RecordingOpener>();
  auto plugin = make_opener_plugin(recorder);
  PluginTestApp app;
  // Four URLs that must pass (https, http with a port, mailto, tel) and four whose schemes must be
  // refused.
  const std::pair<std::string, bool> table[] = {
      {"https://example.com/docs", true}, {"http://example.com:8080/", true},   {"mailto:hr@example.com", true},
      {"tel:+15551234567", true},         {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
      {"smb://server/share", false},      {"zentrova-one://channel/c1", false},
  };
  std::vector<std::string> want;
  for (const auto& [url, ok] : table) {
    auto r = call_plugin(*plugin, app, "open_url", Json{{"url", url}}, *scopes);
    EXPECT_EQ(r.has_value(), ok) << url;
    if (ok)
      want.push_back(url);
    else
      EXPECT_EQ(r.error(), "url not allowed on the configured scope: " + url);
  }
  // Comparing the whole list shows that no refused URL reached the opener and that the accepted
  // ones arrived once each, in order.
  EXPECT_EQ(recorder->opened, want);
  // An https URL does not help here: the extra `with` argument alone has the call refused.
  EXPECT_EQ(call_plugin(*plugin, app, "open_url", Json{{"url", "https://x.test/"}, {"with", "sh"}}, *scopes).error(),
            "opening with a chosen program is not allowed");
  EXPECT_FALSE(call_plugin(*plugin, app, "open_url", Json::object(), *scopes).has_value());
}

TEST(OpenerPlugin, RevealsExistingAbsolutePathsOnly) {
  auto recorder = std::make_shared<RecordingOpener>();
  auto plugin = make_opener_plugin(recorder);
  PluginTestApp app;
  EXPECT_TRUE(call_plugin(*plugin, app, "reveal_item_in_dir", Json{{"paths", {"/tmp"}}}).has_value());
  EXPECT_EQ(call_plugin(*plugin, app, "reveal_item_in_dir", Json{{"path", "relative/x"}}).error(),
            "path not found: relative/x");
  EXPECT_EQ(call_plugin(*plugin, app, "reveal_item_in_dir", Json{{"path", "/no/such/file"}}).error(),
            "path not found: /no/such/file");
  // One entry only: the relative path and the missing one were answered with an error before the
  // opener was asked.
  EXPECT_EQ(recorder->revealed, std::vector<std::string>{"/tmp"});
  EXPECT_EQ(call_plugin(*plugin, app, "open_path", Json{{"path", "/tmp"}}).error(), "opening files is not allowed");
}

}  // namespace
