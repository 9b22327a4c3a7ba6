#pragma once
// The microphone sample buffer and the audio chunk text made from it.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/guarded.hpp"

namespace media {

inline constexpr std::uint64_t kMicBufferSeconds = 5;
inline constexpr std::uint64_t kDefaultChunkSamples = 2048;

using SampleBuffer = Guarded<std::vector<float>>;

// The cap of the buffer in values: channels x rate x 5 s, in 64 bits.
inline std::uint64_t max_samples_for(std::uint32_t sample_rate, std::uint16_t channels) {
  return std::uint64_t(channels) * sample_rate * kMicBufferSeconds;
}

// The data callback's work for one delivery: nothing once a stop is asked;
// otherwise append and drop the oldest values beyond `max_samples`. A poisoned
// lock does not stop it.
void append_samples(SampleBuffer& buffer, const std::atomic<bool>& stop_requested, std::uint64_t max_samples,
                    std::span<const float> delivery);

// Each value as its four IEEE 754 bytes, little-endian, then standard Base64.
std::string encode_microphone_chunk(std::span<const float> samples);

// Takes up to `chunk_size` (default 2048) of the oldest values and answers
// their chunk text; "" when none are taken. Fails only on a poisoned lock.
std::expected<std::string, std::string> take_microphone_chunk(SampleBuffer& buffer,
                                                              std::optional<std::uint64_t> chunk_size);

}  // namespace media
