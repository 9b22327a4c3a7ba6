#pragma once
// Desktop-service commands: app information, deep links, secure tokens,
// saving, picking and downloading files, notifications.
#include <string>

#include "framework/app_handle.hpp"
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
CommandResult show_notification(AppHandle& app, const std::string& title, const std::string& body);

// Runs on the asynchronous runtime; answers through `respond` when done.
void download_file(AppHandle& app, Invocation call, Responder respond);

}  // namespace desktop

namespace desktop {
// Wires the real platform back-ends (secret store, dialogs, notifications) into
// managed state. Called once by the start-up.
void register_services(StateRegistry& state);
}  // namespace desktop
