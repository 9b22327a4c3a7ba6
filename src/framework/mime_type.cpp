/*
 * Turns a path into a MIME type by taking the text after the last dot of its last segment,
 * lower-casing it and bisecting a sorted table. A path without a usable or listed extension gets
 * the generic binary type, so the caller receives a non-empty answer for each input.
 */
#include "mime_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

// Keys are lower case and without the dot. A new row must go in at its sorted place.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kTypes{{
    {"avif", "image/avif"},      {"css", "text/css"},        {"gif", "image/gif"},       {"glb", "model/gltf-binary"},
    {"gltf", "model/gltf+json"}, {"htm", "text/html"},       {"html", "text/html"},      {"ico", "image/x-icon"},
    {"jpeg", "image/jpeg"},      {"jpg", "image/jpeg"},      {"js", "text/javascript"},  {"json", "application/json"},
    {"map", "application/json"}, {"mjs", "text/javascript"}, {"mp3", "audio/mpeg"},      {"mp4", "video/mp4"},
    {"ogg", "audio/ogg"},        {"otf", "font/otf"},        {"pdf", "application/pdf"}, {"png", "image/png"},
    {"svg", "image/svg+xml"},    {"ttf", "font/ttf"},        {"txt", "text/plain"},      {"wasm", "application/wasm"},
    {"wav", "audio/wav"},        {"webp", "image/webp"},     {"woff2", "font/woff2"},
}};
static_assert(std::is_sorted(kTypes.begin(), kTypes.end()), "kTypes is searched by bisection");

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  // Only the last segment counts, so the dot in "v1.2/readme" is not taken for an extension.
  auto slash = path.rfind('/');
  auto file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = file.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(file.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // For "a/LOGO.PNG" this looks up "png". The bisection gives the first key not less than the
  // extension, which may be a different key, hence the equality test that follows.
  auto it = std::lower_bound(kTypes.begin(), kTypes.end(), std::string_view(ext),
                             [](const auto& entry, std::string_view e) { return entry.first < e; });
  return it != kTypes.end() && it->first == ext ? it->second : std::string_view("application/octet-stream");
}
