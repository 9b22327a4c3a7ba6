#pragma once
// The application's own commands by name. Each area of the shell registers
// its commands here (its `register_commands(table)`), and each registration
// says where the body runs: at once on the main thread, where the bridge
// delivers calls, or on the asynchronous runtime (a worker). The table then
// answers every call that passed the permission check.
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_handle.hpp"
#include "command_args.hpp"
#include "invocation.hpp"

enum class RunsOn { main_thread, worker };

class CommandTable {
 public:
  // A body that answers when it returns.
  using Body = std::function<CommandResult(AppHandle&, const Invocation&, const CommandArgs&)>;
  // A body that answers later, exactly once, through the responder.
  using DeferredBody = std::function<void(AppHandle&, const Invocation&, const CommandArgs&, Responder)>;

  void add(std::string_view name, RunsOn runs_on, Body body);
  void add_deferred(std::string_view name, RunsOn runs_on, DeferredBody body);

  // Fails with the start-up's text when some name was registered twice:
  //   command "{name}" is registered twice
  // The first registration of a name stays the one that runs.
  std::expected<void, std::string> check() const;

  // Runs one call. False when no command has this name (the bridge then
  // answers "Command {} not found").
  bool dispatch(AppHandle& app, Invocation& call, Responder respond) const;

  // The registered names, in registration order.
  std::vector<std::string> names() const;
  // Where the named command runs; nothing for an unknown name.
  std::optional<RunsOn> runs_on(std::string_view name) const;

 private:
  struct Command {
    std::string name;
    RunsOn runs_on;
    DeferredBody body;
  };
  const Command* find(std::string_view name) const;

  std::vector<Command> commands_;
  std::vector<std::string> twice_;
};
