/*
 * Runs the router against a table of calls and compares the one answer each must get. A small
 * permission check, an application handler and an echo plug-in stand behind the router, and each
 * row picks the command and window label that lead to one of its outcomes.
 */
#include <gtest/gtest.h>

#include "framework/command_router.hpp"
#include "framework/text.hpp"

namespace {

// Posted and spawned work runs at once on the calling thread, so nothing given to this app is
// still pending when route returns.
class NullApp final : public AppHandle {
 public:
  void emit(std::string_view, Json) override {}
  void post_to_main(std::function<void()> fn) override { fn(); }
  void spawn(std::function<void()> fn) override { fn(); }
  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return state_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int) override {}

 private:
  StateRegistry state_;
  PackageInfo package_;
};

class EchoPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "echo"; }
  bool invoke(AppHandle&, std::string_view command, Invocation& call, const CommandScopes&, Responder r) override {
    // Returns false without answering, which leaves the "not found" answer to the router.
    if (command != "say") return false;
    r(std::get<Json>(call.payload));
    return true;
  }
};

struct RouteCase {
  const char* name;
  std::string command;
  std::string label;
  CommandResult want;
  // GoogleTest finds this by argument lookup and prints the row's name in failure messages.
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class Routing : public testing::TestWithParam<RouteCase> {};

TEST_P(Routing, ChecksPermissionThenFindsTheHandler) {
  std::vector<std::string> handled;
  CommandRouter router(
      [](std::string_view command, std::string_view label,
         std::string_view) -> std::expected<CommandScopes, std::string> {
        // "forbidden" is refused even in the main window, and any other label is refused for every
        // command.
        if (label != "main" || command == "forbidden")
          return std::unexpected(concat("Command ", command, " not allowed by ACL"));
        return CommandScopes{};
      },
      [&](AppHandle&, Invocation& call, Responder r) {
        // The expected answer is "Command throws failed": the exception's own text must not reach
        // the page.
        if (call.command == "throws") throw std::runtime_error("boom");
        if (call.command != "greet") return false;
        handled.push_back(call.command);
        r(Json("hi"));
        return true;
      });
  EchoPlugin echo;
  router.add_plugin(&echo);
  NullApp app;
  Invocation call;
  call.command = GetParam().command;
  call.payload = Json{{"x", 1}};
  call.window_label = GetParam().label;
  std::optional<CommandResult> got;
  int answers = 0;
  router.route(app, call, Responder([&](CommandResult r) { got = r, ++answers; }));
  // Stops the test here on a wrong count, since the next line dereferences `got`, which is empty
  // if no answer came.
  ASSERT_EQ(answers, 1);
  EXPECT_EQ(*got, GetParam().want);
}

// The plug-in rows cover the ways to miss: no such plug-in, a known plug-in without the command,
// and a name without a bar. Each error quotes the full name, prefix included.
INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    testing::Values(
        RouteCase{"app_command", "greet", "main", Json("hi")},
        RouteCase{"plugin_command", "plugin:echo|say", "main", Json{{"x", 1}}},
        RouteCase{"refused_before_any_handler", "forbidden", "main",
                  std::unexpected(std::string("Command forbidden not allowed by ACL"))},
        RouteCase{"other_window", "greet", "other", std::unexpected(std::string("Command greet not allowed by ACL"))},
        RouteCase{"unknown_app_command", "nope", "main", std::unexpected(std::string("Command nope not found"))},
        RouteCase{"unknown_plugin", "plugin:none|say", "main",
                  std::unexpected(std::string("Command plugin:none|say not found"))},
        RouteCase{"unknown_plugin_command", "plugin:echo|shout", "main",
                  std::unexpected(std::string("Command plugin:echo|shout not found"))},
        RouteCase{"malformed_plugin_name", "plugin:echo", "main",
                  std::unexpected(std::string("Command plugin:echo not found"))},
        RouteCase{"body_throws", "throws", "main", std::unexpected(std::string("Command throws failed"))}),
    [](const auto& info) { return info.param.name; });

}  // namespace
