/*
 * Checks how one environment variable turns into scripted dialogs: unset or disabled gives no
 * dialogs, a plain value answers repeatedly, and a "file:" value feeds answers line by line. Each
 * test sets the variable first and then builds the dialogs.
 */
#include "platform/file_dialogs_scripted.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class ScriptedDialogsFromEnvironment : public testing::Test {
 protected:
  // The environment belongs to the whole process, so a leftover script would leak into later
  // tests.
  void TearDown() override { ::unsetenv(kTestDialogVariable); }
};

TEST_F(ScriptedDialogsFromEnvironment, UnsetMeansNoScript) {
  ::unsetenv(kTestDialogVariable);
  EXPECT_EQ(make_dialogs_from_environment(), nullptr);
}

TEST_F(ScriptedDialogsFromEnvironment, ABuildWithoutTestHooksIgnoresTheSetting) {
  for (const char* script : {"cancel", "dir:/tmp/out", "/tmp/x", "file:/tmp/answers"}) {
    ::setenv(kTestDialogVariable, script, 1);
    EXPECT_EQ(make_dialogs_from_environment(false), nullptr) << script;
    EXPECT_NE(make_dialogs_from_environment(true), nullptr) << script;
  }
}

TEST_F(ScriptedDialogsFromEnvironment, OneAnswerServesEveryDialog) {
  ::setenv(kTestDialogVariable, "cancel", 1);
  auto dialogs = make_dialogs_from_environment();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(*dialogs->save("a.txt"), std::nullopt);
  EXPECT_EQ(*dialogs->open(), std::nullopt);

  ::setenv(kTestDialogVariable, "dir:/tmp/out", 1);
  // Setting the variable again needs a new object here. "dir:/tmp/out" joins the folder with the
  // suggested "a.txt"; an open dialog suggests no name and counts as cancelled.
  dialogs = make_dialogs_from_environment();
  EXPECT_EQ(*dialogs->save("a.txt"), "/tmp/out/a.txt");
  EXPECT_EQ(*dialogs->open(), std::nullopt);
}

TEST_F(ScriptedDialogsFromEnvironment, AnswerFileIsUsedInOrderAcrossInstances) {
  std::string file = testing::TempDir() + "zo-answers-" + std::to_string(::getpid());
  std::ofstream(file) << "/tmp/first.csv\nnot-a-path\ncancel\n";
  ::setenv(kTestDialogVariable, ("file:" + file).c_str(), 1);

  // Each call below builds a new object, so the position in the answer file has to outlive the
  // object that read it: line one goes here, line two to the next object, line three to the third.
  EXPECT_EQ(*make_dialogs_from_environment()->save("x"), "/tmp/first.csv");
  auto second = make_dialogs_from_environment()->open();  // as a relaunched app would
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "Picked location is not a filesystem path");
  auto dialogs = make_dialogs_from_environment();
  EXPECT_EQ(*dialogs->save("x"), std::nullopt);
  EXPECT_EQ(*dialogs->save("x"), std::nullopt);  // used up: cancel
  ::unlink(file.c_str());
}

}  // namespace
