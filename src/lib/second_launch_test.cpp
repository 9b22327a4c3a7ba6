/*
 * Checks the handler for later launches against a fake application that records emitted events.
 * Window look-ups and window calls go into one shared list, so a test can compare their whole
 * sequence at once, while the links are read from the recorded events and the deep-link state.
 */
#include "lib/second_launch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/plugins/deep_link_plugin.hpp"
#include "support/fake_app_handle.hpp"

namespace {

// Records what the running copy does with window "main", in order.
class RecordingWindow final : public WindowHandle {
 public:
  explicit RecordingWindow(std::vector<std::string>& steps) : steps_(steps) {}
  std::string label() const override { return "main"; }
  void unminimize() override { steps_.push_back("unminimize"); }
  void show() override { steps_.push_back("show"); }
  void focus() override { steps_.push_back("focus"); }

 private:
  std::vector<std::string>& steps_;
};

class AppWithWindow final : public FakeAppHandle {
 public:
  WindowHandle* window(std::string_view label) override {
    steps.push_back("window " + std::string(label));
    // With has_window off, the look-up is still logged but finds nothing.
    return label == "main" && has_window ? &main : nullptr;
  }
  std::vector<std::string> steps;
  bool has_window = true;
  // Holds the list above by reference, so the window's steps land after the look-up that led to
  // them, in call order.
  RecordingWindow main{steps};
};

SecondLaunch launch(std::vector<std::string> args) {
  // The program path comes first, as in a real argument list.
  args.insert(args.begin(), "/usr/bin/zentrova-one");
  return SecondLaunch{std::move(args), "/home/member"};
}

TEST(SecondLaunch, WithoutALinkUnminimisesShowsAndFocusesTheWindowAndSendsNothing) {
  AppWithWindow app;
  // The upper-case scheme is expected not to count as a link, so no event follows.
  app::on_second_launch(app, launch({"--some-switch", "/a/file", "ZENTROVA-ONE://upper"}));
  EXPECT_EQ(app.steps, (std::vector<std::string>{"window main", "unminimize", "show", "focus"}));
  EXPECT_EQ(app.count("deep-link://new-url"), 0u);
}

TEST(SecondLaunch, BringsTheWindowForwardBeforeSendingItsLinksInOneEvent) {
  AppWithWindow app;
  app.state().manage(std::make_shared<DeepLinkState>());
  app::on_second_launch(app, launch({"zentrova-one://channel/c1", "--flag", "zentrova-one://project/p1"}));
  EXPECT_EQ(app.steps, (std::vector<std::string>{"window main", "unminimize", "show", "focus"}));
  auto events = app.events("deep-link://new-url");
  ASSERT_EQ(events.size(), 1u);
  // Two links make one event, with the switch between them dropped and their order kept.
  EXPECT_EQ(events[0].payload, Json::array({"zentrova-one://channel/c1", "zentrova-one://project/p1"}));
  EXPECT_EQ(app.state().try_get<DeepLinkState>()->current(),
            (std::vector<std::string>{"zentrova-one://channel/c1", "zentrova-one://project/p1"}));
}

TEST(SecondLaunch, BeforeTheWindowExistsStillSendsTheLinks) {
  AppWithWindow app;
  app.has_window = false;
  // This test registers no DeepLinkState itself; the event is expected even though there is no
  // window to raise.
  app::on_second_launch(app, launch({"zentrova-one://code/w1"}));
  EXPECT_EQ(app.steps, std::vector<std::string>{"window main"});
  EXPECT_EQ(app.count("deep-link://new-url"), 1u);
}

}  // namespace
