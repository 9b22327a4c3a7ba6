/*
 * Shuts background work down in two steps, one when quitting begins and one after the main loop.
 * Both find the states by type and pass over those not registered. Both cancel downloads, so a
 * loop that ends without the first step still has them cancelled.
 */
#include "lib/quit.hpp"

#include "desktop/desktop_services.hpp"
#include "media/camera_state.hpp"
#include "media/media_commands.hpp"
#include "media/microphone_state.hpp"
#include "screen_share/screen_share_commands.hpp"
#include "screen_share/screen_share_state.hpp"

namespace app {

void begin_quit(AppHandle& app) {
  auto* desktop = app.state().try_get<desktop::DesktopServices>();
  if (!desktop) return;
  if (desktop->downloads) desktop->downloads->cancel_all();
  if (desktop->dialogs) desktop->dialogs->close_for_quit();
}

void quit_services(AppHandle& app) {
  auto& state = app.state();
  auto* camera = state.try_get<media::CameraState>();
  auto* microphone = state.try_get<media::MicrophoneState>();
  auto* screen = state.try_get<screen_share::ScreenShareState>();
  auto* desktop = state.try_get<desktop::DesktopServices>();
  // Every stop first, so that the bounded waits below overlap.
  if (camera) media::quit_camera(*camera);
  if (microphone) microphone->stop_requested.raise();
  if (screen) screen_share::quit_screen_share(*screen);
  if (desktop && desktop->downloads) desktop->downloads->cancel_all();
  // If the camera needed 2 seconds to finish and the microphone 3, both asked together, the waits
  // would take about 3 seconds, not 5.
  if (camera) (void)media::stop_camera(*camera);
  if (microphone) (void)media::stop_microphone(*microphone);
  if (screen) screen_share::finish_screen_share(*screen);
}

}  // namespace app
