// Downscaling of 32-bit pixels for the screen capture: two channels at a time
// in 16-bit lanes of a 32-bit word, 8-bit weights.
#include <vector>

#include "platform/screen_capture.hpp"

namespace platform {
namespace {

// Each masked word holds two channels 16 bits apart. A weighted sum reaches at most 255 * 256 =
// 65280, so it cannot spill into the neighbouring lane. The ag half skips the shift back, as its
// result already lies in the upper byte of each lane. Channels 100 and 200 with w = 64 give 32000
// >> 8 = 125.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {  // w: 0..256 towards b
  const std::uint32_t iw = 256 - w;
  const std::uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
  const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
  return rb | ag;
}

// The 0x00020002 adds 2 to each lane so that the division by 4 rounds: 1, 2, 2, 2 give 9 >> 2 = 2.
// For ag, shifting left by 6 is the same division followed by the move back up 8 bits.
inline std::uint32_t average4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  const std::uint32_t rb =
      (((a & 0x00ff00ffu) + (b & 0x00ff00ffu) + (c & 0x00ff00ffu) + (d & 0x00ff00ffu) + 0x00020002u) >> 2) &
      0x00ff00ffu;
  const std::uint32_t ag = ((((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu) + ((c >> 8) & 0x00ff00ffu) +
                             ((d >> 8) & 0x00ff00ffu) + 0x00020002u)
                            << 6) &
                           0xff00ff00u;
  return rb | ag;
}

// With an odd width or height the last column or row is dropped, yet rows are still stepped by the
// full source width.
void halve(const std::uint32_t* src, std::uint32_t w, std::uint32_t h, std::vector<std::uint32_t>& out) {
  const std::uint32_t ow = w / 2, oh = h / 2;
  out.resize(std::size_t(ow) * oh);
  for (std::uint32_t y = 0; y < oh; ++y) {
    const std::uint32_t* r0 = src + std::size_t(2 * y) * w;
    const std::uint32_t* r1 = r0 + w;
    std::uint32_t* o = out.data() + std::size_t(y) * ow;
    for (std::uint32_t x = 0; x < ow; ++x) o[x] = average4(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
  }
}

void bilinear(const std::uint32_t* src, std::uint32_t sw, std::uint32_t sh, std::uint32_t* dst, std::uint32_t dw,
              std::uint32_t dh) {
  // Sample positions in 16.8 fixed point, pixel centres aligned.
  std::vector<std::uint32_t> x0(dw), xw(dw);
  for (std::uint32_t x = 0; x < dw; ++x) {
    // For sw = 4 and dw = 2, x = 0 gives 256 - 128 = 128, halfway between pixels 0 and 1.
    // Enlarging can make the first positions negative, hence the clamp.
    long pos = ((2 * long(x) + 1) * long(sw) * 256) / (2 * long(dw)) - 128;
    if (pos < 0) pos = 0;
    std::uint32_t i = std::uint32_t(pos >> 8);
    std::uint32_t f = std::uint32_t(pos & 255);
    // The last pixel has no right neighbour; a zero fraction keeps the loop below from reading
    // one.
    if (i >= sw - 1) i = sw - 1, f = 0;
    x0[x] = i, xw[x] = f;
  }
  for (std::uint32_t y = 0; y < dh; ++y) {
    long pos = ((2 * long(y) + 1) * long(sh) * 256) / (2 * long(dh)) - 128;
    if (pos < 0) pos = 0;
    std::uint32_t j = std::uint32_t(pos >> 8);
    std::uint32_t fy = std::uint32_t(pos & 255);
    if (j >= sh - 1) j = sh - 1, fy = 0;
    const std::uint32_t* r0 = src + std::size_t(j) * sw;
    const std::uint32_t* r1 = fy ? r0 + sw : r0;
    std::uint32_t* o = dst + std::size_t(y) * dw;
    for (std::uint32_t x = 0; x < dw; ++x) {
      const std::uint32_t i = x0[x], f = xw[x];
      const std::uint32_t i1 = f ? i + 1 : i;
      o[x] = lerp(lerp(r0[i], r0[i1], f), lerp(r1[i], r1[i1], f), fy);
    }
  }
}

}  // namespace

void scale_pixels32(std::span<const std::uint8_t> src, std::uint32_t sw, std::uint32_t sh, std::span<std::uint8_t> dst,
                    std::uint32_t dw, std::uint32_t dh) {
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  if (src.size() < std::size_t(sw) * sh * 4 || dst.size() < std::size_t(dw) * dh * 4) return;
  const auto* in = reinterpret_cast<const std::uint32_t*>(src.data());
  auto* out = reinterpret_cast<std::uint32_t*>(dst.data());
  thread_local std::vector<std::uint32_t> a, b;
  // Bilinear reads just four source pixels per output pixel, so large reductions are averaged
  // first. 3840x2160 to 1280x720 is halved once, to 1920x1080.
  while (sw >= 2 * dw && sh >= 2 * dh && sw >= 2 && sh >= 2) {
    halve(in, sw, sh, a);
    // The result moves to b, so the next pass can read b while it writes a.
    a.swap(b);
    in = b.data();
    sw /= 2, sh /= 2;
  }
  bilinear(in, sw, sh, out, dw, dh);
}

}  // namespace platform
