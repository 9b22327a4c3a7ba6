/*
 * Rebuilds whole floats from bytes cut anywhere, by copying the carried bytes and then the new
 * ones into float storage.
 */
#include "platform/sample_splicer.hpp"

#include <cstring>

namespace platform {

std::span<const float> SampleSplicer::splice(std::span<const std::uint8_t> bytes) {
  const std::size_t total = carry_.size() + bytes.size();
  const std::size_t count = total / sizeof(float);
  samples_.resize(count);
  if (count == 0) {
    // Too few bytes for one sample: keep them all for the next delivery.
    carry_.insert(carry_.end(), bytes.begin(), bytes.end());
    return {};
  }
  auto* out = reinterpret_cast<std::uint8_t*>(samples_.data());
  std::memcpy(out, carry_.data(), carry_.size());
  // The carry is under 4 bytes and count at least 1, so this stays positive: 3 carried and 6 new
  // bytes give count 2, take 5 and leave 1.
  const std::size_t take = count * sizeof(float) - carry_.size();
  std::memcpy(out + carry_.size(), bytes.data(), take);
  carry_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(take), bytes.end());
  return {samples_.data(), samples_.size()};
}

}  // namespace platform
