// Source formats of a camera frame to packed 8-bit RGB. YUV uses the ITU-R
// BT.601 limited-range integer conversion.
#include <algorithm>

#include "media/camera_state.hpp"

namespace media {
namespace {

inline std::uint8_t clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Fixed-point arithmetic: the factors are scaled by 256, and adding 128 before the shift rounds to
// nearest. White, y = 235 with u = v = 128, gives c = 219 and (298 * 219 + 128) >> 8 = 255. The
// clamp is needed because y = 255 would give 278.
inline void yuv_to_rgb(int y, int u, int v, std::uint8_t* out) {
  const int c = y - 16, d = u - 128, e = v - 128;
  out[0] = clamp8((298 * c + 409 * e + 128) >> 8);
  out[1] = clamp8((298 * c - 100 * d - 208 * e + 128) >> 8);
  out[2] = clamp8((298 * c + 516 * d + 128) >> 8);
}

}  // namespace

std::expected<RgbImage, std::string> decode_camera_frame(const platform::CameraFrame& frame) {
  using platform::CameraPixelFormat;
  const auto& in = frame.bytes;
  RgbImage image;
  image.width = frame.width;
  image.height = frame.height;
  auto& out = image.pixels;
  switch (frame.format) {
    case CameraPixelFormat::mjpeg: {
      auto decoded = decode_jpeg_to_rgb(in);
      if (!decoded) return decoded;
      image = std::move(*decoded);  // the picture's own size is what was decoded
      break;
    }
    case CameraPixelFormat::yuyv:
      if (in.size() % 4 != 0) return std::unexpected(std::string("YUYV frame length is not a multiple of 4"));
      // Four bytes hold two pixels, which take six bytes as RGB: 614,400 bytes (640 x 480) become
      // 921,600.
      out.resize(in.size() / 4 * 6);
      for (std::size_t i = 0, o = 0; i < in.size(); i += 4, o += 6) {
        // The bytes run Y0, U, Y1, V; both pixels share the one U and V.
        yuv_to_rgb(in[i], in[i + 1], in[i + 3], &out[o]);
        yuv_to_rgb(in[i + 2], in[i + 1], in[i + 3], &out[o + 3]);
      }
      break;
    case CameraPixelFormat::nv12: {
      const std::size_t w = frame.width, h = frame.height;
      // Each block of 2 x 2 pixels shares one U, V pair, so both sides must be even.
      if (w % 2 || h % 2) return std::unexpected(std::string("NV12 frame has an odd width or height"));
      if (in.size() != w * h * 3 / 2) return std::unexpected(std::string("NV12 frame has the wrong length"));
      out.resize(w * h * 3);
      const std::uint8_t* uv = in.data() + w * h;
      for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
          // With w = 4, the pixel at x = 3, y = 2 reads its pair at offset 1 * 4 + 1 * 2 = 6.
          const std::uint8_t* c = uv + (y / 2) * w + (x / 2) * 2;
          yuv_to_rgb(in[y * w + x], c[0], c[1], &out[(y * w + x) * 3]);
        }
      break;
    }
    case CameraPixelFormat::gray:
      out.resize(in.size() * 3);
      for (std::size_t i = 0; i < in.size(); ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = in[i];
      break;
    case CameraPixelFormat::rgb:
      out = in;
      break;
    case CameraPixelFormat::bgr:
      // Cuts off a trailing part of a pixel: 10 bytes give 9.
      out.resize(in.size() / 3 * 3);
      for (std::size_t i = 0; i + 2 < in.size(); i += 3) out[i] = in[i + 2], out[i + 1] = in[i + 1], out[i + 2] = in[i];
      break;
  }
  // Catches buffers too short for the stated size, which the YUYV, gray, RGB and BGR cases do not
  // compare with it. Two 32-bit sides times 3 can exceed 64 bits, hence the wider type. Surplus
  // bytes are accepted.
  const unsigned __int128 need = static_cast<unsigned __int128>(image.width) * image.height * 3;
  if (need > image.pixels.size()) return std::unexpected(std::string("the frame is shorter than its size"));
  return image;
}

}  // namespace media
