/*
 * Holds the shell's command table against the application's permission manifest in both
 * directions, so a command added to one side alone fails a test. Further tests pin which thread
 * each command runs on and what a duplicate name does, both to the table build and to the start-up
 * that uses it.
 */
#include "lib/command_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/acl_table.hpp"
#include "lib/run.hpp"

namespace {

// The commands the application's permission manifest ("__app-acl__") allows.
std::set<std::string> permitted_commands() {
  std::set<std::string> out;
  for (const auto& m : acl::manifests()) {
    if (m.name != "__app-acl__") continue;
    for (const auto& p : m.permissions)
      for (auto c : p.commands_allowed) out.emplace(c);
  }
  return out;
}

std::shared_ptr<const CommandTable> shell_table() {
  auto table = app::build_command_table();
  if (!table) ADD_FAILURE() << table.error();
  // An empty table stands in after a failure, so callers can dereference the result and the test
  // goes on to report.
  return table ? *table : std::make_shared<CommandTable>();
}

TEST(ShellCommands, EveryRegisteredCommandIsInTheApplicationPermissions) {
  auto permitted = permitted_commands();
  for (const auto& name : shell_table()->names())
    EXPECT_TRUE(permitted.contains(name)) << "registered but not permitted: " << name;
}

TEST(ShellCommands, EveryPermittedCommandIsRegistered) {
  auto names = shell_table()->names();
  auto permitted = permitted_commands();
  // An empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(permitted.empty());
  for (const auto& name : permitted)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "permitted but not registered: " << name;
  // The count is pinned, so adding or removing a command means changing this number too.
  EXPECT_EQ(names.size(), 34u);
}

TEST(ShellCommands, OnlyTheDownloadRunsOnAWorker) {
  auto table = shell_table();
  for (const auto& name : table->names())
    EXPECT_EQ(table->runs_on(name), name == "download_file" ? RunsOn::worker : RunsOn::main_thread) << name;
}

void register_a_second_greet(CommandTable& table) {
  table.add("greet", RunsOn::main_thread,
            [](AppHandle&, const Invocation&, const CommandArgs&) -> CommandResult { return Json("again"); });
}

TEST(ShellCommands, ANameRegisteredTwiceIsAFatalStartUpError) {
  std::vector<app::RegisterCommands> registrations(app::shell_registrations().begin(),
                                                   app::shell_registrations().end());
  // The shell's own list already registers "greet", so appending this one produces the duplicate.
  registrations.push_back(&register_a_second_greet);
  auto table = app::build_command_table(registrations);
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error(), "command \"greet\" is registered twice");

  // The start-up stops before anything else with one line and status 101.
  char program[] = "zentrova-one";
  char* argv[] = {program, nullptr};
  testing::internal::CaptureStderr();
  // The duplicate makes run return before it creates a builder or looks for a port, so no
  // application starts here.
  int status = app::run(1, argv, registrations);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zentrova-one: command \"greet\" is registered twice\n");
  EXPECT_EQ(status, 101);
}

}  // namespace
