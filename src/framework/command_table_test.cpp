/*
 * Checks registration, name lookup and dispatch of the command table on the main thread and on
 * workers. Each dispatch gets a recorder that stores the answer and the thread it came on in an
 * Answer. For worker commands the fake app lives in an inner block, and the answers are read only
 * after that block ends.
 */
#include "framework/command_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "support/fake_app_handle.hpp"

namespace {

// An empty `result` means that no answer came, which differs from an answer holding an error.
struct Answer {
  std::optional<CommandResult> result;
  std::thread::id thread;
};

// The responder keeps a reference, so the Answer must outlive any worker that may still write to
// it.
Responder recorder(Answer& answer) {
  return Responder([&answer](CommandResult r) {
    answer.result = std::move(r);
    answer.thread = std::this_thread::get_id();
  });
}

Invocation call_of(std::string command, Json args = Json::object()) {
  Invocation call;
  call.command = std::move(command);
  call.payload = std::move(args);
  return call;
}

CommandTable::Body answering(std::string text) {
  return [text](AppHandle&, const Invocation&, const CommandArgs&) -> CommandResult { return Json(text); };
}

TEST(CommandTable, ASecondRegistrationOfOneNameIsRefusedAndTheFirstStays) {
  CommandTable table;
  table.add("greet", RunsOn::main_thread, answering("first"));
  ASSERT_TRUE(table.check());
  // Differs from the first in both thread and body, so the checks below can tell which
  // registration stayed.
  table.add("greet", RunsOn::worker, answering("second"));
  auto checked = table.check();
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "command \"greet\" is registered twice");
  EXPECT_EQ(table.names(), std::vector<std::string>{"greet"});
  EXPECT_EQ(table.runs_on("greet"), RunsOn::main_thread);
}

TEST(CommandTable, NamesAreExactAndCaseSensitive) {
  CommandTable table;
  table.add("save_blob", RunsOn::main_thread, answering("saved"));
  FakeAppHandle app;
  // Covers a change of case, another separator, a trailing space and the empty name: lookup
  // neither folds nor trims.
  for (std::string name : {"SAVE_BLOB", "save-blob", "save_blob ", ""}) {
    Answer answer;
    auto call = call_of(name);
    EXPECT_FALSE(table.dispatch(app, call, recorder(answer))) << name;
    // A false return must come without an answer, or the page would get a second one from the
    // caller.
    EXPECT_FALSE(answer.result) << name;
  }
}

TEST(CommandTable, MainThreadCommandsAnswerAtOnceOnTheCallingThread) {
  CommandTable table;
  table.add("greet", RunsOn::main_thread, [](AppHandle&, const Invocation&, const CommandArgs& a) -> CommandResult {
    auto name = a.text("name");
    if (!name) return std::unexpected(name.error());
    return Json(*name);
  });
  FakeAppHandle app;
  Answer answer;
  auto call = call_of("greet", Json{{"name", "Ada"}});
  ASSERT_TRUE(table.dispatch(app, call, recorder(answer)));
  ASSERT_TRUE(answer.result);
  // The first star unwraps the optional, the second the expected.
  EXPECT_EQ(**answer.result, "Ada");
  EXPECT_EQ(answer.thread, std::this_thread::get_id());

  Answer refused;
  // The payload defaults to an empty object, so the call reaches the body and fails on the missing
  // key. dispatch still returns true: the command was found and has answered.
  auto bad = call_of("greet");
  ASSERT_TRUE(table.dispatch(app, bad, recorder(refused)));
  ASSERT_TRUE(refused.result && !*refused.result);
  EXPECT_EQ(refused.result->error(),
            "invalid args `name` for command `greet`: command greet missing required key name");
}

TEST(CommandTable, WorkerCommandsReadTheirArgumentsAndAnswerOnAWorker) {
  CommandTable table;
  table.add_deferred("download_file", RunsOn::worker,
                     [](AppHandle&, const Invocation&, const CommandArgs& a, Responder respond) {
                       auto url = a.text("url");
                       if (!url) return respond(std::unexpected(url.error()));
                       respond(Json(*url));
                     });
  // Declared outside the block so that they outlive the app and its workers.
  Answer ok, missing;
  {
    FakeAppHandle app;  // joins its workers when destroyed
    auto call = call_of("download_file", Json{{"url", "https://example.test/a"}});
    ASSERT_TRUE(table.dispatch(app, call, recorder(ok)));
    auto bad = call_of("download_file");
    ASSERT_TRUE(table.dispatch(app, bad, recorder(missing)));
  }
  // The workers have been joined by now, so these reads cannot race with the recorder's writes.
  ASSERT_TRUE(ok.result && *ok.result);
  EXPECT_EQ(**ok.result, "https://example.test/a");
  // A different thread id shows that the body did not run inside dispatch.
  EXPECT_NE(ok.thread, std::this_thread::get_id());
  ASSERT_TRUE(missing.result && !*missing.result);
  EXPECT_EQ(missing.result->error(),
            "invalid args `url` for command `download_file`: command download_file missing required key url");
}

TEST(CommandTable, AWorkerBodyThatThrowsStillAnswersOnce) {
  CommandTable table;
  table.add("explode", RunsOn::worker, [](AppHandle&, const Invocation&, const CommandArgs&) -> CommandResult {
    // Thrown on the worker, where it must be caught: an exception that leaves a thread's function
    // ends the process.
    throw std::runtime_error("boom");
  });
  Answer answer;
  {
    FakeAppHandle app;
    auto call = call_of("explode");
    ASSERT_TRUE(table.dispatch(app, call, recorder(answer)));
  }
  ASSERT_TRUE(answer.result && !*answer.result);
  // The text joins the command's name and the exception's message. The name is read from the call
  // that the worker holds.
  EXPECT_EQ(answer.result->error(), "explode failed: boom");
}

}  // namespace
