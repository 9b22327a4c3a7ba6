// Notifications and the clipboard through recording back-ends.
#include <gtest/gtest.h>

#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "support/plugin_test_app.hpp"

namespace {

// Stands in for the D-Bus client and answers inside the call itself. `up` fixes the outcome for
// the object's lifetime, so both a present and an absent service can be tested without a session
// bus.
class FakeNotifications final : public NotificationService {
 public:
  explicit FakeNotifications(bool up) : up_(up) {}
  void available(std::function<void(bool)> done) override { done(up_); }
  void notify(const std::string& title, const std::string& body,
              std::function<void(std::expected<void, std::string>)> done) override {
    // A refused notification is not recorded, so `shown` holds only those that were accepted.
    if (!up_) return done(std::unexpected(std::string("no service")));
    shown.emplace_back(title, body);
    done({});
  }
  std::vector<std::pair<std::string, std::string>> shown;

 private:
  bool up_;
};

// Covers both argument shapes, with the fields under `options` and directly at the top. "Call" has
// no body and must reach the service with an empty one.
TEST(NotificationPlugin, ShowsNotificationsAndReportsThePermission) {
  PluginTestApp app;
  auto service = std::make_shared<FakeNotifications>(true);
  auto plugin = make_notification_plugin(service);
  EXPECT_TRUE(
      call_plugin(*plugin, app, "notify", Json{{"options", {{"title", "New message"}, {"body", "Hi"}}}}).has_value());
  EXPECT_TRUE(call_plugin(*plugin, app, "notify", Json{{"title", "Call"}}).has_value());
  EXPECT_EQ(service->shown, (std::vector<std::pair<std::string, std::string>>{{"New message", "Hi"}, {"Call", ""}}));
  EXPECT_EQ(*call_plugin(*plugin, app, "is_permission_granted", Json::object()), true);
  EXPECT_EQ(*call_plugin(*plugin, app, "request_permission", Json::object()), "granted");
  EXPECT_EQ(*call_plugin(*plugin, app, "get_active", Json::object()), Json::array());
  EXPECT_EQ(*call_plugin(*plugin, app, "cancel_all", Json::object()), Json());
  // A body alone is not enough: the title is required.
  EXPECT_FALSE(call_plugin(*plugin, app, "notify", Json{{"options", {{"body", "no title"}}}}).has_value());

  // The same plug-in with a service that is down: the flag turns false, the state "denied", and
  // the service's own reason follows the plug-in's text.
  auto down = make_notification_plugin(std::make_shared<FakeNotifications>(false));
  EXPECT_EQ(*call_plugin(*down, app, "is_permission_granted", Json::object()), false);
  EXPECT_EQ(*call_plugin(*down, app, "permission_state", Json::object()), "denied");
  auto refused = call_plugin(*down, app, "notify", Json{{"title", "x"}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "the notification could not be shown: no service");
}

// Checks only that each command is known, by comparing with the "not found" answer; what it
// returns is left to the other test. The title is there for `notify`, which would otherwise be
// refused for lacking one.
TEST(NotificationPlugin, AnswersEveryCommandOfItsManifest) {
  PluginTestApp app;
  auto plugin = make_notification_plugin(std::make_shared<FakeNotifications>(true));
  for (auto c : {"notify", "request_permission", "is_permission_granted", "register_action_types", "register_listener",
                 "cancel", "cancel_all", "get_pending", "get_active", "remove_active", "remove_all_active",
                 "check_permissions", "create_channel", "delete_channel", "list_channels", "permission_state"})
    EXPECT_NE(call_plugin(*plugin, app, c, Json{{"title", "t"}}),
              CommandResult(std::unexpected(std::string("Command plugin:notification|") + c + " not found")))
        << c;
}

// Keeps each text in order of writing, not just the last, so a test can see every write.
class RecordingClipboard final : public ClipboardBackend {
 public:
  void set_text(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Writes in both argument shapes and then clears. The clear reaches the back-end as a write of "",
// which is why three texts are recorded for two writes.
TEST(ClipboardPlugin, WritesTextAndNeverReads) {
  PluginTestApp app;
  auto clipboard = std::make_shared<RecordingClipboard>();
  auto plugin = make_clipboard_plugin(clipboard);
  EXPECT_TRUE(call_plugin(*plugin, app, "write_text", Json{{"text", "invite link"}}).has_value());
  EXPECT_TRUE(
      call_plugin(*plugin, app, "write_text", Json{{"data", {{"plainText", {{"text", "second"}}}}}}).has_value());
  EXPECT_TRUE(call_plugin(*plugin, app, "clear", Json::object()).has_value());
  EXPECT_EQ(clipboard->texts, (std::vector<std::string>{"invite link", "second", ""}));
  EXPECT_FALSE(call_plugin(*plugin, app, "write_text", Json::object()).has_value());
  // Reading gets its own refusal, not the answer for an unknown command.
  EXPECT_EQ(call_plugin(*plugin, app, "read_text", Json::object()).error(),
            "the clipboard command read_text is not available");
}

}  // namespace
