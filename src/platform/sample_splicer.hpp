#pragma once
// Joins the sound server's deliveries into whole float samples: a delivery may
// end in the middle of a sample, whose first bytes wait for the next one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class SampleSplicer {
 public:
  // The whole samples made by the bytes held back so far and `bytes`; valid
  // until the next call. Empty when together they make no whole sample.
  std::span<const float> splice(std::span<const std::uint8_t> bytes);

  // Bytes of a partial sample waiting for the next delivery (0 to 3).
  std::size_t held_back() const { return carry_.size(); }

 private:
  std::vector<float> samples_;
  std::vector<std::uint8_t> carry_;
};

}  // namespace platform
