// A page that goes away (a reload, signing out, the window closing) takes its
// calls with it: every native peer connection closes; another window's page
// leaves them alone.
#include "lib/page_lifetime.hpp"

#include <gtest/gtest.h>

#include "media/webrtc/rtc_commands.hpp"
#include "support/fake_app_handle.hpp"

namespace {

using namespace media::webrtc;

// Answers each callback at once and does nothing else, except that close() sets a flag. The flag
// lives in the test's array and not in the connection, so it can still be read after the
// connection has been destroyed.
struct Connection : PeerConnection {
  bool* closed;
  explicit Connection(bool* c) : closed(c) {}
  void create_offer(bool, Done d) override { d(Json(nullptr)); }
  void create_answer(Done d) override { d(Json(nullptr)); }
  void set_local_description(SessionDescription, Done d) override { d(Json(nullptr)); }
  void set_remote_description(SessionDescription, Done d) override { d(Json(nullptr)); }
  std::expected<void, std::string> add_ice_candidate(const IceCandidate&) override { return {}; }
  std::expected<Json, std::string> add_transceiver(std::string_view, std::string_view) override { return Json(); }
  std::expected<void, std::string> set_track(unsigned, std::optional<TrackSource>) override { return {}; }
  std::expected<void, std::string> push_media(unsigned, std::span<const std::uint8_t>) override { return {}; }
  std::expected<void, std::string> set_direction(unsigned, std::string_view) override { return {}; }
  std::expected<void, std::string> set_configuration(const Configuration&) override { return {}; }
  std::expected<void, std::string> set_playback(std::string_view, bool) override { return {}; }
  Json transceivers() override { return Json::array(); }
  void get_stats(Done d) override { d(Json::array()); }
  void close() override { *closed = true; }
};

struct Factory : PeerConnectionFactory {
  bool* closed;
  std::size_t made = 0;
  explicit Factory(bool* c) : closed(c) {}
  std::expected<std::unique_ptr<PeerConnection>, std::string> create(const Configuration&, EventSink) override {
    // Hands out the flags in order of creation: the first connection gets closed[0], the second
    // closed[1], the third closed[2]. The array must have a slot for each create() call, as
    // nothing here checks the bound.
    return std::make_unique<Connection>(&closed[made++]);
  }
};

TEST(PageLifetime, TheMainPageGoingAwayClosesEveryConnectionItMade) {
  FakeAppHandle app;
  bool closed[3] = {};
  app.state().manage(std::make_shared<RtcConnections>(std::make_unique<Factory>(closed)));
  auto& rtc = *app.state().try_get<RtcConnections>();
  ASSERT_TRUE(rtc.create(app, {}));
  ASSERT_TRUE(rtc.create(app, {}));
  auto plugin = app::make_page_lifetime_plugin();
  // Runs first, while both connections are open: a plugin that ignored the window label would
  // already fail the two checks below.
  plugin->page_unloaded(app, "settings");  // another window's page
  EXPECT_EQ(rtc.size(), 2u);
  EXPECT_FALSE(closed[0] || closed[1]);
  plugin->page_unloaded(app, "main");
  EXPECT_TRUE(closed[0] && closed[1]);
  // The connections are also dropped from the table, not just closed, so their ids no longer lead
  // to a dead connection.
  EXPECT_EQ(rtc.size(), 0u);
  // The next page starts afresh, and its own calls work.
  auto next = rtc.create(app, {});
  ASSERT_TRUE(next);
  EXPECT_TRUE(rtc.find(*next));
  // The third connection has its own flag, so the two raised earlier cannot hide a wrong close
  // here.
  EXPECT_FALSE(closed[2]);
}

}  // namespace
