// The application's own commands: "greet", a leftover of the project template
// that answers a fixed sentence, and "get_deep_link" (deep_link_commands.cpp).
#include "desktop/desktop_commands.hpp"
#include "framework/text.hpp"
#include "lib/command_table.hpp"

namespace app {

void register_commands(CommandTable& table) {
  table.add("greet", RunsOn::main_thread, [](AppHandle&, const Invocation&, const CommandArgs& a) -> CommandResult {
    auto name = a.text("name");
    if (!name) return std::unexpected(name.error());
    return Json(concat("Hello, ", *name, "! You've been greeted from Zentrova One."));
  });
  table.add("get_deep_link", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs&) { return desktop::get_deep_link(app); });
}

}  // namespace app
