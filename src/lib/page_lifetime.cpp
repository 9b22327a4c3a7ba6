/*
 * Stops the peer connections and captures of the main window's page when that page is unloaded. A
 * plug-in that takes no commands receives the unload notice and passes the window's label to a
 * free function, which looks each state up by type and skips those not registered.
 */
#include "lib/page_lifetime.hpp"

#include "media/camera_state.hpp"
#include "media/media_commands.hpp"
#include "media/microphone_state.hpp"
#include "media/webrtc/rtc_commands.hpp"
#include "screen_share/screen_share_commands.hpp"
#include "screen_share/screen_share_state.hpp"

namespace app {

void end_page_media(AppHandle& app, std::string_view label) {
  // Only the main window's page calls and captures.
  if (label != "main") return;
  auto& state = app.state();
  if (auto* rtc = state.try_get<media::webrtc::RtcConnections>()) rtc->close_all();
  // The results of the stops are discarded, so one that reports an error does not keep the
  // following ones from running.
  if (auto* camera = state.try_get<media::CameraState>()) (void)media::stop_camera(*camera);
  if (auto* microphone = state.try_get<media::MicrophoneState>()) (void)media::stop_microphone(*microphone);
  if (auto* screen = state.try_get<screen_share::ScreenShareState>()) (void)screen_share::stop_screen_share(*screen);
}

namespace {

class PageLifetime final : public Plugin {
 public:
  std::string_view name() const override { return "page-lifetime"; }
  bool invoke(AppHandle&, std::string_view, Invocation&, const CommandScopes&, Responder) override { return false; }
  void page_unloaded(AppHandle& app, std::string_view label) override { end_page_media(app, label); }
};

}  // namespace

std::unique_ptr<Plugin> make_page_lifetime_plugin() { return std::make_unique<PageLifetime>(); }

}  // namespace app
