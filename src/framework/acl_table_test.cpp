// The compiled permission tables: manifests, counts, and the two granted sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/build_flavour.hpp"
#include "framework/acl_table.hpp"
#include "framework/text.hpp"

namespace {

const acl::Manifest* manifest(std::string_view name) {
  for (const auto& m : acl::manifests())
    if (m.name == name) return &m;
  return nullptr;
}

std::set<std::string> commands_of(const acl::Manifest& m) {
  std::set<std::string> out;
  for (const auto& p : m.permissions) {
    out.insert(p.commands_allowed.begin(), p.commands_allowed.end());
    out.insert(p.commands_denied.begin(), p.commands_denied.end());
  }
  return out;
}

std::vector<std::string> strings(std::span<const std::string_view> v) { return {v.begin(), v.end()}; }

int origin_index(std::string_view pattern) {
  auto o = acl::origin_patterns();
  auto it = std::find(o.begin(), o.end(), pattern);
  return it == o.end() ? -2 : static_cast<int>(it - o.begin());
}

std::set<std::string> commands_in_context(int context) {
  std::set<std::string> out;
  for (const auto& e : acl::entries())
    if (e.context == context) out.emplace(e.command);
  return out;
}

TEST(AclTable, ApplicationHasItsFourPermissions) {
  const auto* app = manifest("__app-acl__");
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(app->permissions.size(), 4u);
  EXPECT_FALSE(app->has_default_set);
  using V = std::vector<std::string>;
  std::vector<std::pair<std::string, V>> want = {
      {"app-commands",
       {"get_app_info", "get_deep_link", "store_secure_token", "get_secure_token", "delete_secure_token",
        "show_notification", "pick_file", "save_blob", "download_file", "greet"}},
      {"native-media",
       {"list-cameras", "list-microphones", "start-camera", "stop-camera", "get-camera-frame", "start-microphone",
        "stop-microphone", "get-microphone-chunk"}},
      {"screen-share", {"start-screen-share", "stop-screen-share"}},
      {"native-rtc",
       {"rtc-create", "rtc-close", "rtc-create-offer", "rtc-create-answer", "rtc-set-local-description",
        "rtc-set-remote-description", "rtc-get-stats", "rtc-add-ice-candidate", "rtc-add-transceiver", "rtc-set-track",
        "rtc-set-direction", "rtc-set-configuration", "rtc-set-playback", "rtc-transceivers"}},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& p = app->permissions[i];
    EXPECT_EQ(p.identifier, want[i].first);
    EXPECT_EQ(strings(p.commands_allowed), want[i].second);
    EXPECT_TRUE(p.commands_denied.empty());
    EXPECT_TRUE(p.scope.allow.empty() && p.scope.deny.empty());
  }
  EXPECT_EQ(commands_of(*app).size(), 34u);
}

struct ManifestCounts {
  std::string_view name;
  std::size_t permissions;
  std::size_t commands;
  std::size_t default_set;  // entries of the default set
};

TEST(AclTable, EveryManifestHasItsCounts) {
  const ManifestCounts table[] = {
      {"__app-acl__", 4, 34, 0},
      {"clipboard-manager", 12, 6, 0},
      {"core", 0, 0, 9},
      {"core:app", 32, 16, 8},
      {"core:event", 8, 4, 4},
      {"core:image", 10, 5, 5},
      {"core:menu", 44, 22, 22},
      {"core:path", 16, 8, 8},
      {"core:resources", 2, 1, 1},
      {"core:tray", 24, 12, 12},
      {"core:webview", 36, 18, 4},
      {"core:window", 158, 79, 28},
      {"deep-link", 8, 4, 1},
      {"dialog", 10, 3, 3},
      {"http", 10, 5, 5},
      {"notification", 32, 16, 16},
      {"opener", 7, 3, 3},
      {"process", 4, 2, 2},
      {"sql", 8, 4, 3},
      {"updater", 8, 4, 4},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.name));
    const auto* m = manifest(row.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->permissions.size(), row.permissions);
    EXPECT_EQ(commands_of(*m).size(), row.commands);
    EXPECT_EQ(m->default_set.size(), row.default_set);
  }
  EXPECT_EQ(acl::manifests().size(), 20u);
  std::size_t permissions = 0;
  for (const auto& m : acl::manifests()) permissions += m.permissions.size();
  EXPECT_EQ(permissions, 433u);
}

TEST(AclTable, DefaultSetsNameWhatTheyGrant) {
  using V = std::vector<std::string>;
  const std::pair<std::string_view, V> table[] = {
      {"core",
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
        "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"}},
      {"core:app",
       {"allow-version", "allow-name", "allow-framework-version", "allow-identifier", "allow-bundle-type",
        "allow-register-listener", "allow-remove-listener", "allow-supports-multiple-windows"}},
      {"core:webview",
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools"}},
      {"deep-link", {"allow-get-current"}},
      {"dialog", {"allow-message", "allow-save", "allow-open"}},
      {"http",
       {"allow-fetch", "allow-fetch-cancel", "allow-fetch-send", "allow-fetch-read-body", "allow-fetch-cancel-body"}},
      {"opener", {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}},
      {"process", {"allow-exit", "allow-restart"}},
      {"sql", {"allow-close", "allow-load", "allow-select"}},
      {"updater", {"allow-check", "allow-download", "allow-install", "allow-download-and-install"}},
      {"clipboard-manager", {}},
  };
  for (const auto& [name, want] : table) {
    SCOPED_TRACE(std::string(name));
    const auto* m = manifest(name);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->has_default_set);
    EXPECT_EQ(strings(m->default_set), want);
  }
}

TEST(AclTable, DialogAskAndConfirmActOnMessage) {
  const auto* dialog = manifest("dialog");
  ASSERT_NE(dialog, nullptr);
  for (const auto& p : dialog->permissions) {
    const std::vector<std::string> message{"message"};
    if (p.identifier == "allow-ask" || p.identifier == "allow-confirm") {
      EXPECT_EQ(strings(p.commands_allowed), message);
    }
    if (p.identifier == "deny-ask" || p.identifier == "deny-confirm") {
      EXPECT_EQ(strings(p.commands_denied), message);
    }
  }
}

TEST(AclTable, ResolvesToTheCommandTable) {
  std::set<std::string> names;
  for (const auto& e : acl::entries()) {
    names.emplace(e.command);
    EXPECT_FALSE(e.denied);
    EXPECT_EQ(strings(e.windows), std::vector<std::string>{"main"});
  }
  EXPECT_EQ(names.size(), 165u);
  EXPECT_EQ(acl::entries().size(), 1213u);
  EXPECT_EQ(acl::origin_patterns().size(), 6u);
}

TEST(AclTable, GeneralSetReachesTheMakersPagesAndUpdateSetDoesNot) {
  auto local = commands_in_context(acl::kLocalContext);
  EXPECT_EQ(local.size(), 165u);
  auto maker = commands_in_context(origin_index(concat("https://*.", config::flavour::kMakerDomain, "/*")));
  EXPECT_EQ(maker.size(), 159u);
  std::set<std::string> update_only;
  std::set_difference(local.begin(), local.end(), maker.begin(), maker.end(),
                      std::inserter(update_only, update_only.begin()));
  EXPECT_EQ(update_only, (std::set<std::string>{"plugin:process|exit", "plugin:process|restart", "plugin:updater|check",
                                                "plugin:updater|download", "plugin:updater|install",
                                                "plugin:updater|download_and_install"}));
}

TEST(AclTable, ScopedCommandsHaveScopeIdsOneToSix) {
  std::map<std::string, std::set<std::uint32_t>> ids;
  for (const auto& e : acl::entries())
    if (e.context == acl::kLocalContext) ids[std::string(e.command)].insert(e.scope_id);
  EXPECT_EQ(ids["plugin:http|fetch"], (std::set<std::uint32_t>{0, 1}));
  EXPECT_EQ(ids["plugin:http|fetch_cancel"], (std::set<std::uint32_t>{0, 2}));
  EXPECT_EQ(ids["plugin:http|fetch_send"], (std::set<std::uint32_t>{0, 3}));
  EXPECT_EQ(ids["plugin:http|fetch_read_body"], (std::set<std::uint32_t>{0, 4}));
  EXPECT_EQ(ids["plugin:http|fetch_cancel_body"], (std::set<std::uint32_t>{5}));
  EXPECT_EQ(ids["plugin:opener|open_url"], (std::set<std::uint32_t>{0, 6}));
  ASSERT_EQ(acl::command_scopes().size(), 6u);
  for (const auto& s : acl::command_scopes()) EXPECT_TRUE(s.scope.deny.empty());
  EXPECT_EQ(acl::command_scopes()[0].scope.allow.size(), 7u);
  EXPECT_EQ(acl::command_scopes()[5].scope.allow.size(), 4u);
  ASSERT_EQ(acl::global_scopes().size(), 1u);
  EXPECT_EQ(acl::global_scopes()[0].plugin, "opener");
  EXPECT_EQ(acl::global_scopes()[0].scope.allow.size(), 4u);
}

}  // namespace
