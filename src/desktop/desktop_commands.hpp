#pragma once
// Desktop-service commands: app information, deep links, secure tokens,
// saving, picking and downloading files, notifications.
#include <string>

#include "framework/app_handle.hpp"
#include "framework/command_table.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "framework/invocation.hpp"

namespace desktop {

CommandResult get_app_info(AppHandle& app);
CommandResult get_deep_link(AppHandle& app);

CommandResult store_secure_token(AppHandle& app, const std::string& service, const std::string& account,
                                 const std::string& token);
CommandResult get_secure_token(AppHandle& app, const std::string& service, const std::string& account);
CommandResult delete_secure_token(AppHandle& app, const std::string& service, const std::string& account);

// Raw body with the suggested name in header "x-file-name".
CommandResult save_blob(AppHandle& app, const Invocation& call);
CommandResult pick_file(AppHandle& app);
// Answers through `respond` once the notification service replied; the main
// thread never waits on the session bus.
void show_notification(AppHandle& app, const std::string& title, const std::string& body, Responder respond);

// Runs on the asynchronous runtime; answers through `respond` when done.
void download_file(AppHandle& app, Invocation call, Responder respond);

}  // namespace desktop

namespace desktop {
// Registers "get_app_info", "save_blob", "pick_file", "show_notification", the
// three secure-token commands and "download_file".
void register_commands(CommandTable& table);

// Wires the real platform back-ends (secret store, dialogs) and the shared
// notification client into managed state. Called once by the start-up.
void register_services(StateRegistry& state, std::shared_ptr<NotificationService> notifications);
}  // namespace desktop
