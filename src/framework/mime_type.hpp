#pragma once
// "Content-Type" of an embedded asset, by its file extension.
#include <string_view>

// The MIME type for `path`'s extension (case-insensitive);
// "application/octet-stream" when the extension is unknown.
std::string_view mime_type_for(std::string_view path);
