#pragma once
#include <string_view>

// The version of this web-view application framework, reported by "get_app_info".
inline constexpr std::string_view kFrameworkVersion = "1.0.0";
