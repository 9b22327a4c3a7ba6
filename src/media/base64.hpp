#pragma once
// Standard Base64 (RFC 4648 section 4): A-Z a-z 0-9 + /, "=" padding, no line breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace media {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// Appends the encoding to `out` (which keeps what it held).
void base64_append(std::string& out, std::span<const std::uint8_t> bytes);
// Strict decoder of the same form; nothing for malformed text.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace media
