#pragma once
#include "framework/app_handle.hpp"
#include "framework/plugins/single_instance_plugin.hpp"

namespace app {

// In the running copy, for each later launch: brings window "main" to the
// front (un-minimised), and when the launch carried links of our scheme makes
// them the current link and sends them in one "deep-link://new-url" event.
void on_second_launch(AppHandle& app, const SecondLaunch& launch);

}  // namespace app
