#pragma once
// JPEG (JFIF) encoding and decoding through libjpeg-turbo's TurboJPEG API.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <expected>
#include <vector>

namespace media {

using ByteBuffer = std::vector<std::uint8_t>;

enum class PixelLayout { rgb, bgrx };

// Encodes `pixels` (tightly packed rows, top row first) at `quality` (1..100).
// Nothing when the buffer is shorter than width x height x pixel size (counted
// in 64 bits) or the encoder fails (JPEG allows at most 65,535 pixels a side).
std::optional<ByteBuffer> encode_jpeg(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                                      PixelLayout layout, int quality);

// Decodes a JPEG into packed RGB. Warnings (a truncated scan, say) still give
// the picture; fatal errors give the decoder's text.
struct RgbImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ByteBuffer pixels;
};
std::expected<RgbImage, std::string> decode_jpeg_to_rgb(std::span<const std::uint8_t> jpeg);

}  // namespace media
