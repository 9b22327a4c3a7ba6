#pragma once
// Build settings that differ between flavours. This is the development flavour:
// the development server on this machine.
#include <array>
#include <string_view>

namespace config {

// Origins the page may connect to besides its own ("connect-src").
inline constexpr std::array<std::string_view, 2> kConnectSrcHosts = {"http://localhost:3000", "ws://localhost:3000"};

}  // namespace config
