#pragma once
// The shell's command table, assembled at start-up from each area's own
// registrations. A name registered twice is a fatal start-up error.
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "framework/command_table.hpp"

namespace app {

using RegisterCommands = void (*)(CommandTable&);

// Every area's registration, in the order they run: the application's own
// ("greet", "get_deep_link"), screen share, media, desktop.
std::span<const RegisterCommands> shell_registrations();

// Runs `registrations` into one table; fails with the table's text when a
// name is registered twice.
std::expected<std::shared_ptr<const CommandTable>, std::string> build_command_table(
    std::span<const RegisterCommands> registrations = shell_registrations());

// The application's own commands: "greet" and "get_deep_link".
void register_commands(CommandTable& table);

}  // namespace app
