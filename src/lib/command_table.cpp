/*
 * Fills one table by calling a list of registration functions in turn and hands it out read-only
 * once its check has passed.
 */
#include "lib/command_table.hpp"

#include "desktop/desktop_commands.hpp"
#include "media/media_commands.hpp"
#include "screen_share/screen_share_commands.hpp"

namespace app {

std::span<const RegisterCommands> shell_registrations() {
  // Static storage, because the returned span only points at the array and is used after this
  // call.
  static constexpr RegisterCommands kAll[] = {&app::register_commands, &screen_share::register_commands,
                                              &media::register_commands, &desktop::register_commands};
  return kAll;
}

std::expected<std::shared_ptr<const CommandTable>, std::string> build_command_table(
    std::span<const RegisterCommands> registrations) {
  auto table = std::make_shared<CommandTable>();
  for (auto add : registrations) add(*table);
  if (auto checked = table->check(); !checked) return std::unexpected(checked.error());
  return table;
}

}  // namespace app
