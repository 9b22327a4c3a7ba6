#pragma once
// The application's identity, compiled in. Nothing is read from disk at run time.
#include <string_view>

namespace config {

inline constexpr std::string_view kProductName = "Zentrova One";
inline constexpr std::string_view kProductSlug = "zentrova-one";
inline constexpr std::string_view kVersion = "1.3.9";
inline constexpr std::string_view kIdentifier = "com.morlenix.zentrovaone";
inline constexpr std::string_view kAuthors = "Zentrova";
inline constexpr std::string_view kDescription = "Zentrova One native desktop client";
inline constexpr std::string_view kDeepLinkScheme = "zentrova-one";
inline constexpr std::string_view kDatabaseUrl = "sqlite:zentrova-one.db";

}  // namespace config
