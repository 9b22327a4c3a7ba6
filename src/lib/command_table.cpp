// The twenty commands of the shell: names, argument decoding in table order,
// and the body each one calls. Every command but "download_file" runs at once
// on the calling (main) thread.
#include <functional>
#include <string_view>
#include <vector>

#include "desktop/desktop_commands.hpp"
#include "framework/command_args.hpp"
#include "framework/text.hpp"
#include "lib/dispatch.hpp"
#include "media/media_commands.hpp"
#include "screen_share/screen_share_commands.hpp"

namespace app {
namespace {

#define TRY(var, expr)                                   \
  auto var = (expr);                                     \
  if (!var) return std::unexpected(std::move(var).error())

template <class T>
std::expected<T*, std::string> managed(AppHandle& app) {
  if (auto* s = app.state().try_get<T>()) return s;
  return std::unexpected(std::string("state not managed for this command"));
}

using Body = std::function<CommandResult(AppHandle&, const Invocation&, const CommandArgs&)>;

struct Command {
  std::string_view name;
  Body body;
};

CommandResult greet(const std::string& name) {
  return Json(concat("Hello, ", name, "! You've been greeted from Zentrova One."));
}

const std::vector<Command>& table() {
  static const std::vector<Command> commands = {
      {"greet",
       [](AppHandle&, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(name, a.text("name"));
         return greet(*name);
       }},
      {"start-screen-share",
       [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
         TRY(s, managed<screen_share::ScreenShareState>(app));
         return screen_share::start_screen_share(app, **s);
       }},
      {"stop-screen-share",
       [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
         TRY(s, managed<screen_share::ScreenShareState>(app));
         return screen_share::stop_screen_share(**s);
       }},
      {"list-cameras", [](AppHandle& app, const Invocation&, const CommandArgs&) { return media::list_cameras(app); }},
      {"start-camera",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(index, a.u32("index"));
         TRY(s, managed<media::CameraState>(app));
         return media::start_camera(app, **s, *index);
       }},
      {"stop-camera",
       [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
         TRY(s, managed<media::CameraState>(app));
         return media::stop_camera(**s);
       }},
      {"get-camera-frame",
       [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
         TRY(s, managed<media::CameraState>(app));
         return media::get_camera_frame(**s);
       }},
      {"list-microphones", [](AppHandle&, const Invocation&, const CommandArgs&) { return media::list_microphones(); }},
      {"start-microphone",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(index, a.u64("index"));
         TRY(s, managed<media::MicrophoneState>(app));
         return media::start_microphone(**s, *index);
       }},
      {"stop-microphone",
       [](AppHandle& app, const Invocation&, const CommandArgs&) -> CommandResult {
         TRY(s, managed<media::MicrophoneState>(app));
         return media::stop_microphone(**s);
       }},
      {"get-microphone-chunk",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(size, a.optional_u64("chunkSize"));
         TRY(s, managed<media::MicrophoneState>(app));
         return media::get_microphone_chunk(**s, *size);
       }},
      {"get_app_info", [](AppHandle& app, const Invocation&, const CommandArgs&) { return desktop::get_app_info(app); }},
      {"get_deep_link", [](AppHandle& app, const Invocation&, const CommandArgs&) { return desktop::get_deep_link(app); }},
      {"save_blob",
       [](AppHandle& app, const Invocation& call, const CommandArgs&) { return desktop::save_blob(app, call); }},
      {"pick_file", [](AppHandle& app, const Invocation&, const CommandArgs&) { return desktop::pick_file(app); }},
      {"show_notification",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(title, a.text("title"));
         TRY(body, a.text("body"));
         return desktop::show_notification(app, *title, *body);
       }},
      {"store_secure_token",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(service, a.text("service"));
         TRY(account, a.text("account"));
         TRY(token, a.text("token"));
         return desktop::store_secure_token(app, *service, *account, *token);
       }},
      {"get_secure_token",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(service, a.text("service"));
         TRY(account, a.text("account"));
         return desktop::get_secure_token(app, *service, *account);
       }},
      {"delete_secure_token",
       [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
         TRY(service, a.text("service"));
         TRY(account, a.text("account"));
         return desktop::delete_secure_token(app, *service, *account);
       }},
      // "download_file" is special-cased in dispatch(): it runs on the asynchronous runtime.
      {"download_file", nullptr},
  };
  return commands;
}

}  // namespace

const std::vector<std::string>& command_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& c : table()) out.emplace_back(c.name);
    return out;
  }();
  return names;
}

bool dispatch(AppHandle& app, Invocation& call, Responder respond) {
  if (call.command == "download_file") {
    app.spawn([&app, call = std::move(call), respond]() mutable {
      CommandArgs args(call);
      auto url = args.text("url");
      if (!url) return respond(std::unexpected(url.error()));
      auto file_name = args.text("fileName");
      if (!file_name) return respond(std::unexpected(file_name.error()));
      desktop::download_file(app, std::move(call), respond);
    });
    return true;
  }
  for (const auto& c : table()) {
    if (c.name != call.command) continue;
    CommandArgs args(call);
    respond(c.body(app, call, args));
    return true;
  }
  return false;
}

}  // namespace app
