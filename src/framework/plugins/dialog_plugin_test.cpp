// The message dialog's forms and answers, through the scripted back-end.
#include "framework/plugins/dialog_plugin.hpp"

#include <gtest/gtest.h>

#include "support/plugin_test_app.hpp"

namespace {

TEST(DialogPlugin, AnswersThePressedButtonsLabel) {
  // One row is a call's arguments, the back-end's script and the label expected back.
  struct Case {
    Json args;
    const char* script;
    const char* answer;
  };
  // Braces whose entries are all pairs starting with a string become a JSON object, while
  // {"Discard", "Keep"} stays an array, as the custom form needs.
  const Case table[] = {
      {{{"message", "Saved"}}, "accept", "Ok"},
      {{{"message", "Delete?"}, {"buttons", "OkCancel"}}, "accept", "Ok"},
      {{{"message", "Delete?"}, {"buttons", "OkCancel"}}, "decline", "Cancel"},
      {{{"message", "Leave the call?"}, {"buttons", "YesNo"}, {"kind", "warning"}}, "accept", "Yes"},
      {{{"message", "Leave the call?"}, {"buttons", "YesNo"}}, "decline", "No"},
      {{{"message", "Discard draft?"}, {"buttons", {{"OkCancelCustom", {"Discard", "Keep"}}}}}, "decline", "Keep"},
      {{{"message", "Discard draft?"}, {"okButtonLabel", "Discard"}, {"cancelButtonLabel", "Keep"}},
       "accept",
       "Discard"},
      {{{"message", "Delete?"}, {"buttons", "OkCancel"}}, "", "Cancel"},  // no answer left: the safe one
  };
  PluginTestApp app;
  for (const auto& c : table) {
    // A new plug-in for each row makes its script start at the first word.
    auto plugin = make_dialog_plugin(make_scripted_dialogs(c.script));
    auto r = call_plugin(*plugin, app, "message", c.args);
    ASSERT_TRUE(r.has_value()) << c.args.dump() << r.error();
    EXPECT_EQ(*r, c.answer) << c.args.dump();
  }
}

TEST(DialogPlugin, ScriptComesFromTheEnvironment) {
  // The variable is read once, inside default_dialogs(), so it can be unset before the first call
  // and does not leak into other tests.
  setenv("ZENTROVA_DIALOG_SCRIPT", "decline,accept", 1);
  auto plugin = make_dialog_plugin(default_dialogs());
  unsetenv("ZENTROVA_DIALOG_SCRIPT");
  PluginTestApp app;
  Json ask = {{"message", "Sure?"}, {"buttons", "YesNo"}};
  // Both calls share one back-end, so the second takes the next word: "decline" gives "No", then
  // "accept" gives "Yes".
  EXPECT_EQ(*call_plugin(*plugin, app, "message", ask), "No");
  EXPECT_EQ(*call_plugin(*plugin, app, "message", ask), "Yes");
}

TEST(DialogPlugin, RefusesBadArgumentsAndFileDialogs) {
  PluginTestApp app;
  auto plugin = make_dialog_plugin(make_scripted_dialogs("accept"));
  // The error names the argument and the full command, so this text fails if either is lost on the
  // way.
  EXPECT_EQ(call_plugin(*plugin, app, "message", Json::object()).error(),
            "invalid args `message` for command `plugin:dialog|message`: command plugin:dialog|message missing "
            "required key message");
  // "Maybe" is a valid JSON string but matches none of the known forms, so it reaches the last
  // branch of decode().
  EXPECT_EQ(call_plugin(*plugin, app, "message", Json{{"message", "x"}, {"buttons", "Maybe"}}).error(),
            "invalid args `buttons` for command `plugin:dialog|message`: unknown buttons");
  // Checks just that the command is refused, leaving the wording free to change.
  EXPECT_FALSE(call_plugin(*plugin, app, "open", Json::object()).has_value());
}

}  // namespace
