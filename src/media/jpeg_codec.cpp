/*
 * Compresses packed pixels to JPEG and unpacks JPEG to RGB. Each thread keeps its own compressor
 * and decompressor, made on first use and destroyed when the thread ends, so calls on different
 * threads share no codec and need no lock. The encoder reports failure by returning nothing, the
 * decoder by returning a text.
 */
#include "media/jpeg_codec.hpp"

#include <turbojpeg.h>

#include <memory>

namespace media {
namespace {

struct TjFree {
  void operator()(void* h) const {
    if (h) tjDestroy(h);
  }
};
using TjHandle = std::unique_ptr<void, TjFree>;

// One compressor and one decompressor per thread: creating them costs more
// than a small frame's encode.
tjhandle thread_compressor() {
  // Runs once per thread. If creation fails, the null handle stays, and later encodes on that
  // thread return nothing as well.
  thread_local TjHandle handle(tjInitCompress());
  return handle.get();
}
tjhandle thread_decompressor() {
  thread_local TjHandle handle(tjInitDecompress());
  return handle.get();
}

}  // namespace

std::optional<ByteBuffer> encode_jpeg(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                                      PixelLayout layout, int quality) {
  // A 2 x 2 picture needs 12 bytes as RGB and 16 as BGRX. The product of two 32-bit sides and 4
  // can exceed 64 bits.
  const unsigned __int128 need = static_cast<unsigned __int128>(width) * height * (layout == PixelLayout::rgb ? 3 : 4);
  if (need > pixels.size()) return std::nullopt;
  // Also makes the casts to int below lossless.
  if (width == 0 || height == 0 || width > 65535 || height > 65535) return std::nullopt;
  tjhandle tj = thread_compressor();
  if (!tj) return std::nullopt;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int format = layout == PixelLayout::rgb ? TJPF_RGB : TJPF_BGRX;
  // The pitch of 0 means tightly packed rows, and the null output pointer lets TurboJPEG allocate
  // the buffer.
  const int rc = tjCompress2(tj, pixels.data(), static_cast<int>(width), 0, static_cast<int>(height), format, &out,
                             &size, TJSAMP_420, quality, TJFLAG_FASTDCT);
  // Takes ownership before the result is checked, so the buffer is freed on failure too.
  // TurboJPEG's memory has to go back through tjFree.
  std::unique_ptr<unsigned char, decltype(&tjFree)> owned(out, &tjFree);
  if (rc != 0 || !out) return std::nullopt;
  return ByteBuffer(out, out + size);
}

std::expected<RgbImage, std::string> decode_jpeg_to_rgb(std::span<const std::uint8_t> jpeg) {
  tjhandle tj = thread_decompressor();
  if (!tj) return std::unexpected(std::string("the JPEG decoder could not be created"));
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                          &colorspace) != 0)
    return std::unexpected(std::string(tjGetErrorStr2(tj)));
  if (width <= 0 || height <= 0) return std::unexpected(std::string("the JPEG has no picture"));
  RgbImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  // A non-zero result covers warnings and fatal errors alike; the error code tells them apart.
  if (tjDecompress2(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), image.pixels.data(), width, 0, height,
                    TJPF_RGB, TJFLAG_FASTDCT) != 0 &&
      tjGetErrorCode(tj) != TJERR_WARNING)
    return std::unexpected(std::string(tjGetErrorStr2(tj)));
  return image;
}

}  // namespace media
