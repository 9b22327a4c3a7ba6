#pragma once
// What the main window's page started ends with that page: when it goes away
// (a reload, signing out, the window closing) its peer connections close and
// the camera, microphone and screen captures it ran stop. A new page starts
// what it needs afresh.
#include <memory>

#include "framework/plugin.hpp"

namespace app {

std::unique_ptr<Plugin> make_page_lifetime_plugin();

// The same, for a test: ends what the page of window `label` left running.
void end_page_media(AppHandle& app, std::string_view label);

}  // namespace app
