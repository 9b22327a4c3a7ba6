// The page's connect-src and media-src for each flavour: the compiled-in hosts
// are those of the flavour the build was configured with, each flavour's policy
// names every service origin it talks to, and media plays from the file store
// and from nowhere else outside the app.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "framework/content_security_policy.hpp"
#include "framework/launch_origins.hpp"

namespace {

const char* const kServiceKeys[] = {"api_origin",         "object_storage_origin", "realtime_origin",
                                    "media_relay_origin", "api_socket_origin",     "speech_to_text_origin"};

std::vector<std::string> service_origins(const std::string& flavour) {
  std::ifstream in(std::string(ZO_FLAVOURS_DIR) + "/" + flavour + ".json");
  EXPECT_TRUE(in) << flavour;
  auto json = nlohmann::json::parse(in);
  std::vector<std::string> out;
  for (auto key : kServiceKeys) out.push_back(json.at(key).get<std::string>());
  return out;
}

std::string directive(const std::string& policy, const std::string& directive_name) {
  const std::string name = directive_name + " ";
  auto at = policy.find(name);
  if (at == std::string::npos) return {};
  auto end = policy.find(';', at);
  return policy.substr(at + name.size(), end == std::string::npos ? std::string::npos : end - at - name.size());
}

std::string connect_src(const std::string& policy) { return directive(policy, "connect-src"); }

std::string storage_origin(const std::string& flavour) {
  std::ifstream in(std::string(ZO_FLAVOURS_DIR) + "/" + flavour + ".json");
  return nlohmann::json::parse(in).at("object_storage_origin").get<std::string>();
}

std::string expected_connect_src(const std::vector<std::string>& origins) {
  std::string want = "'self' blob: ipc:";
  std::vector<std::string> seen;
  for (const auto& o : origins) {
    if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
    seen.push_back(o);
    want += " " + o;
  }
  return want;
}

TEST(FlavourPolicy, CompiledInHostsAreThoseOfTheConfiguredFlavour) {
  auto want = service_origins(ZO_FLAVOUR_NAME);
  auto got = configured_connect_hosts();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << kServiceKeys[i];
  auto policy = build_content_security_policy(app_policy_settings(), {});
  EXPECT_EQ(connect_src(policy), expected_connect_src(want));
  EXPECT_EQ(directive(policy, "media-src"), "'self' blob: " + storage_origin(ZO_FLAVOUR_NAME));
}

class EachFlavour : public testing::TestWithParam<const char*> {};

TEST_P(EachFlavour, PolicyConnectsToEveryServiceOnce) {
  const std::string flavour = GetParam();
  auto origins = service_origins(flavour);
  std::vector<std::string_view> views(origins.begin(), origins.end());
  const std::string storage = storage_origin(flavour);
  const std::string_view media[] = {storage, storage};
  auto policy = build_content_security_policy(policy_settings_for(views, media), {});
  // Media from the app itself, object addresses and the file store (listed once), nothing else.
  EXPECT_EQ(directive(policy, "media-src"), "'self' blob: " + storage) << flavour;
  auto sources = connect_src(policy);
  EXPECT_EQ(sources, expected_connect_src(origins)) << flavour;
  for (const auto& o : origins) {
    auto first = sources.find(" " + o);
    ASSERT_NE(first, std::string::npos) << flavour << " lacks " << o;
    EXPECT_EQ(sources.find(" " + o + " ", first + 1), std::string::npos) << o << " listed twice";
    if (flavour == "release") {
      EXPECT_TRUE(o.starts_with("https://") || o.starts_with("wss://")) << o;
      EXPECT_EQ(o.find("localhost"), std::string::npos) << o;
    } else {
      EXPECT_TRUE(o.ends_with("://localhost:3000")) << o;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Flavours, EachFlavour, testing::Values("development", "release"));

TEST(LaunchOrigins, SubstituteOnlyTheWholeOriginAtTheStart) {
  const OriginSubstitute moves[] = {{"http://localhost:3000", "http://localhost:41873"},
                                    {"ws://localhost:3000", "ws://localhost:41873"}};
  const std::pair<const char*, const char*> cases[] = {
      {"http://localhost:3000", "http://localhost:41873"},
      {"http://localhost:3000/*", "http://localhost:41873/*"},
      {"ws://localhost:3000", "ws://localhost:41873"},
      {"http://localhost:30001/*", "http://localhost:30001/*"},
      {"http://localhost:3000@evil.test/", "http://localhost:3000@evil.test/"},
      {"https://api.zentrova.one/*", "https://api.zentrova.one/*"},
  };
  for (auto [url, want] : cases) EXPECT_EQ(substitute_origin(url, moves), want) << url;
  EXPECT_EQ(launch_origins_script(moves),
            "Object.defineProperty(window, '__ZENTROVA_ONE_ORIGINS__', { value: Object.freeze({ api: "
            "'http://localhost:41873', realtime: 'ws://localhost:41873' }) });");
  EXPECT_EQ(launch_origins_script({}), "");
}

TEST(LaunchOrigins, OnlyADevelopmentBuildTakesABareOriginOnThisMachine) {
  const std::string_view dev = "http://localhost:3000";
  auto moved = origin_substitutes("development", dev, "http://localhost:41873");
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].from, "http://localhost:3000");
  EXPECT_EQ(moved[0].to, "http://localhost:41873");
  EXPECT_EQ(moved[1].from, "ws://localhost:3000");
  EXPECT_EQ(moved[1].to, "ws://localhost:41873");
  EXPECT_EQ(origin_substitutes("development", dev, "http://127.0.0.1:41873").size(), 2u);
  // The policy of such a launch names the launch's server and nothing of the configured one.
  std::vector<std::string> hosts;
  for (auto o : service_origins("development")) hosts.push_back(substitute_origin(o, moved));
  std::vector<std::string_view> views(hosts.begin(), hosts.end());
  EXPECT_EQ(connect_src(build_content_security_policy(policy_settings_for(views), {})),
            "'self' blob: ipc: http://localhost:41873 ws://localhost:41873");
  const char* refused[] = {nullptr,
                           "",
                           "http://evil.test:3000",
                           "https://localhost:41873",
                           "http://localhost:41873/",
                           "http://localhost:0",
                           "http://localhost:70000",
                           "http://localhost:41873@evil.test",
                           "http://localhost:3000"};
  for (const char* value : refused)
    EXPECT_TRUE(origin_substitutes("development", dev, value).empty()) << (value ? value : "(unset)");
  EXPECT_TRUE(origin_substitutes("release", "https://api.zentrova.one", "http://localhost:41873").empty());
}

}  // namespace
