#pragma once
// The application context: the compiled-in identity the application is built
// from. Built on a thread of its own with an 8 MiB stack.
#include <expected>
#include <string>

#include "framework/app_handle.hpp"

namespace app {

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Outer error: the thread could not be started (a fatal stop). Inner error:
// building the context failed on its thread.
std::expected<std::expected<PackageInfo, std::string>, std::string> build_context_on_thread();

}  // namespace app
