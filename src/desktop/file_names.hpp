#pragma once
// Names suggested to the save dialog, and paths as the page sees them.
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr std::string_view kDefaultFileName = "download";

// The last piece of `name` after any "/" or "\", trimmed; "download" when
// nothing usable remains.
std::string usable_file_name(std::string_view name);

// The suggestion carried by the "x-file-name" header: URL-decoded ("%XX" bytes,
// "+" as a space, anything else kept), read as UTF-8 with invalid sequences
// replaced, then made usable as above. Absent, or holding anything but visible
// ASCII, spaces and tabs: "download".
std::string file_name_from_header(const std::optional<std::string>& header);

// A path as text for the page: bytes that are not UTF-8 replaced.
std::string path_text(std::string_view path);

}  // namespace desktop
