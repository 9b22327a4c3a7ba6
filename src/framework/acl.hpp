#pragma once
// The permission check every bridge call passes before it runs: window label,
// then context (local, or the page URL against the entry's pattern), then the
// scopes handed to the command.
#include <expected>
#include <string>
#include <string_view>

#include "plugin.hpp"

// Allowed: the merged scopes of every matching entry (with the plug-in's global
// scope). Refused: "Command {name} not allowed by ACL".
std::expected<CommandScopes, std::string> check_command(std::string_view command, std::string_view window_label,
                                                        std::string_view page_url);
