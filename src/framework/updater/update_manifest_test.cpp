#include "framework/updater/update_manifest.hpp"

#include <gtest/gtest.h>

namespace {

const char* kManifest = R"({"version":"1.4.0","notes":"Faster start","pub_date":"2026-12-01T10:00:00Z",
  "platforms":{"linux-x86_64":{"url":"https://downloads.test/zo-1.4.0","signature":"c2ln"},
               "darwin-aarch64":{"url":"https://downloads.test/zo.app.tar.gz","signature":"c2ln"}}})";

TEST(UpdateManifest, ReadsVersionNotesAndPackages) {
  auto m = parse_update_manifest(kManifest);
  ASSERT_TRUE(m.has_value()) << m.error();
  EXPECT_EQ(m->version, "1.4.0");
  EXPECT_EQ(m->notes, "Faster start");
  EXPECT_EQ(m->platforms.at("linux-x86_64").url, "https://downloads.test/zo-1.4.0");
}

TEST(UpdateManifest, RefusesMalformedManifests) {
  const std::pair<const char*, const char*> table[] = {
      {"", "not JSON"},
      {"[1]", "not an object"},
      {R"({"platforms":{}})", "no version"},
      {R"({"version":"soon","platforms":{}})", "version \"soon\" is not a semantic version"},
      {R"({"version":"1.4.0"})", "no platforms"},
      {R"({"version":"1.4.0","platforms":{"linux-x86_64":"x"}})", "platform linux-x86_64 is not an object"},
      {R"({"version":"1.4.0","platforms":{"linux-x86_64":{"signature":"x"}}})", "platform linux-x86_64 has no url"},
      {R"({"version":"1.4.0","notes":5,"platforms":{}})", "notes and pub_date must be texts"},
  };
  for (const auto& [json, why] : table) {
    auto m = parse_update_manifest(json);
    ASSERT_FALSE(m.has_value()) << json;
    EXPECT_EQ(m.error(), std::string("the update manifest is malformed: ") + why);
  }
}

TEST(UpdateManifest, OffersOnlyNewerVersionsWithASignedPackage) {
  auto m = parse_update_manifest(kManifest);
  ASSERT_TRUE(m);
  const std::pair<const char*, bool> offers[] = {
      {"1.3.9", true}, {"1.4.0-rc.2", true}, {"1.4.0", false}, {"1.5.0", false}, {"2.0.0-alpha", false}};
  for (const auto& [running, offered] : offers) {
    auto offer = choose_update(*m, running);
    ASSERT_TRUE(offer.has_value()) << running;
    EXPECT_EQ(offer->has_value(), offered) << running;
  }
  EXPECT_EQ(choose_update(*m, "1.3.9", "windows-x86_64").error(),
            "the update manifest has no package for windows-x86_64");
  auto unsigned_manifest = parse_update_manifest(
      R"({"version":"9.0.0","platforms":{"linux-x86_64":{"url":"https://d.test/p","signature":""}}})");
  ASSERT_TRUE(unsigned_manifest);
  EXPECT_EQ(choose_update(*unsigned_manifest, "1.3.9").error(), "the update for linux-x86_64 carries no signature");
}

TEST(UpdateManifest, PackagesComeOnlyOverHttps) {
  const std::pair<const char*, bool> urls[] = {
      {"https://d.test/p", true}, {"http://d.test/p", false}, {"HTTP://d.test/p", false}, {"ftp://d.test/p", false},
      {"file:///tmp/p", false},   {"//d.test/p", false},      {"https:/d.test/p", false}};
  for (const auto& [url, offered] : urls) {
    auto m = parse_update_manifest(std::string(R"({"version":"9.0.0","platforms":{"linux-x86_64":{"url":")") + url +
                                   R"(","signature":"c2ln"}}})");
    ASSERT_TRUE(m) << url;
    auto offer = choose_update(*m, "1.3.9");
    EXPECT_EQ(offer.has_value(), offered) << url;
    if (!offered) EXPECT_EQ(offer.error(), "the update for linux-x86_64 must be downloaded over HTTPS") << url;
  }
}

}  // namespace
