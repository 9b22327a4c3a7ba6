#pragma once
// The process plug-in ("process"): "exit" {code} ends the application with
// that status; "restart" starts this executable afresh with the same arguments.
#include <memory>
#include <string>
#include <vector>

#include "framework/plugin.hpp"

std::unique_ptr<Plugin> make_process_plugin(std::vector<std::string> argv);
