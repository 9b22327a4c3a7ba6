/*
 * Keeps commands in registration order and runs them by exact name. Both kinds of body are stored
 * in the deferred form, so dispatch has one way to call them, either directly or through the app's
 * spawn.
 */
#include "command_table.hpp"

#include <exception>

#include "text.hpp"

void CommandTable::add(std::string_view name, RunsOn runs_on, Body body) {
  add_deferred(name, runs_on,
               [body = std::move(body)](AppHandle& app, const Invocation& call, const CommandArgs& args,
                                        Responder respond) { respond(body(app, call, args)); });
}

void CommandTable::add_deferred(std::string_view name, RunsOn runs_on, DeferredBody body) {
  // The later body is dropped and only its name is noted, so start-up can go on and check reports
  // the first such name.
  if (find(name)) {
    twice_.emplace_back(name);
    return;
  }
  commands_.push_back({std::string(name), runs_on, std::move(body)});
}

std::expected<void, std::string> CommandTable::check() const {
  if (twice_.empty()) return {};
  return std::unexpected(concat("command \"", twice_.front(), "\" is registered twice"));
}

const CommandTable::Command* CommandTable::find(std::string_view name) const {
  for (const auto& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<RunsOn> CommandTable::runs_on(std::string_view name) const {
  if (const auto* c = find(name)) return c->runs_on;
  return std::nullopt;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  for (const auto& c : commands_) out.push_back(c.name);
  return out;
}

bool CommandTable::dispatch(AppHandle& app, Invocation& call, Responder respond) const {
  const Command* command = find(call.command);
  // `respond` stays unused here: the caller has to answer.
  if (!command) return false;
  if (command->runs_on == RunsOn::main_thread) {
    // There is no catch on this path; an exception passes to the caller of dispatch.
    CommandArgs args(call);
    command->body(app, call, args, std::move(respond));
    return true;
  }
  // The worker owns the call; a body that throws still answers once.
  app.spawn([&app, body = command->body, call = std::move(call), respond = std::move(respond)]() mutable {
    try {
      // Built inside the worker because CommandArgs keeps a reference, which must be to the
      // worker's own call and not to the moved-from one. `app` is held by reference too and must
      // outlive the worker.
      CommandArgs args(call);
      body(app, call, args, respond);
    } catch (const std::exception& e) {
      respond(std::unexpected(concat(call.command, " failed: ", e.what())));
    } catch (...) {
      respond(std::unexpected(concat(call.command, " failed")));
    }
  });
  return true;
}
