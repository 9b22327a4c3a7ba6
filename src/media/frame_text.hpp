#pragma once
// The frame text of a JPEG picture: "data:image/jpeg;base64," and its Base64.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "media/base64.hpp"

namespace media {

inline constexpr std::string_view kFrameTextPrefix = "data:image/jpeg;base64,";

inline std::string frame_text(std::span<const std::uint8_t> jpeg) {
  std::string out;
  out.reserve(kFrameTextPrefix.size() + (jpeg.size() + 2) / 3 * 4);
  out.append(kFrameTextPrefix);
  base64_append(out, jpeg);
  return out;
}

}  // namespace media
