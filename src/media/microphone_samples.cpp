/*
 * Passes microphone samples from the capture callback to the page's reader through one locked
 * buffer. The callback appends at the back and trims the front to a cap, while the reader takes
 * the oldest values from the front as Base64 text. Both hold the lock for the whole change, so
 * values leave in order.
 */
#include "media/microphone_samples.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "media/base64.hpp"

namespace media {

void append_samples(SampleBuffer& buffer, const std::atomic<bool>& stop_requested, std::uint64_t max_samples,
                    std::span<const float> delivery) {
  if (stop_requested.load(std::memory_order_relaxed)) return;
  auto samples = buffer.lock_even_if_poisoned();
  // Only the newest max_samples of this delivery can survive the trim.
  if (delivery.size() > max_samples) delivery = delivery.last(static_cast<std::size_t>(max_samples));
  samples->insert(samples->end(), delivery.begin(), delivery.end());
  // With a cap of 10, 8 values held and 5 delivered make 13, so the oldest 3 go.
  if (samples->size() > max_samples)
    samples->erase(samples->begin(), samples->end() - static_cast<std::ptrdiff_t>(max_samples));
}

std::string encode_microphone_chunk(std::span<const float> samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 4);
  if constexpr (std::endian::native == std::endian::little) {
    if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // 1.0f has the bits 0x3F800000 and becomes the bytes 00 00 80 3F.
      const auto bits = std::bit_cast<std::uint32_t>(samples[i]);
      for (int k = 0; k < 4; ++k) bytes[4 * i + k] = std::uint8_t(bits >> (8 * k));
    }
  }
  return base64_encode(bytes);
}

std::expected<std::string, std::string> take_microphone_chunk(SampleBuffer& buffer,
                                                              std::optional<std::uint64_t> chunk_size) {
  auto samples = buffer.lock();
  if (!samples) return std::unexpected(samples.error().text());
  auto& held = **samples;
  // The minimum is taken in 64 bits before narrowing: 5000 asked with 300 held gives 300.
  const auto n =
      static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size.value_or(kDefaultChunkSamples), held.size()));
  if (n == 0) return std::string();
  std::string text = encode_microphone_chunk(std::span<const float>(held.data(), n));
  // Values are removed only after encoding, so an exception there loses none.
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
  return text;
}

}  // namespace media
