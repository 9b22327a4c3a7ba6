// The build flavour's settings: the policy's outside origins and the update key.
#include "config/build_flavour.hpp"

#include <gtest/gtest.h>

#include "framework/updater/minisign.hpp"
#include "framework/url_pattern.hpp"

namespace {

TEST(BuildFlavour, ConnectSourcesAreSixBareOrigins) {
  auto origins = config::flavour::connect_src_hosts();
  ASSERT_EQ(origins.size(), 6u);
  // Row i holds the two schemes accepted for origin i, so order counts: two HTTP origins come
  // first, then four WebSocket ones. The size check above keeps the loop inside these six rows.
  const char* schemes[6][2] = {{"https://", "http://"}, {"https://", "http://"}, {"wss://", "ws://"},
                               {"wss://", "ws://"},     {"wss://", "ws://"},     {"wss://", "ws://"}};
  for (std::size_t i = 0; i < origins.size(); ++i) {
    auto o = origins[i];
    EXPECT_TRUE(o.starts_with(schemes[i][0]) || o.starts_with(schemes[i][1])) << o;
    auto rest = o.substr(o.find("://") + 3);
    EXPECT_EQ(rest.find_first_of("/?#"), std::string_view::npos) << o << " must carry no path";
    EXPECT_TRUE(url_matches(std::string(o.substr(0, o.find("://") + 3)) + "*", std::string(o) + "/")) << o;
  }
  if (config::flavour::kName == "development") {
    for (auto o : origins) EXPECT_TRUE(o.ends_with("://localhost:3000")) << o;
  }
}

TEST(BuildFlavour, UpdateSettingsAreWellFormed) {
  EXPECT_TRUE(config::flavour::kUpdaterEndpoint.starts_with("https://"));
  EXPECT_TRUE(config::flavour::kUpdaterEndpoint.ends_with("/downloads/update.json"));
  EXPECT_EQ(config::flavour::kUpdaterPublicKey.size(), 152u);
  // The length alone would let through any text of 152 characters, so the key must also parse.
  EXPECT_TRUE(parse_minisign_public_key(config::flavour::kUpdaterPublicKey).has_value());
}

}  // namespace
