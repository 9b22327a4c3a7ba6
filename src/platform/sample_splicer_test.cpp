/*
 * Checks that the splicer loses, repeats and reorders no bytes however a stream is cut, and that
 * an empty delivery leaves the carry alone. Samples are turned into raw bytes, fed in pieces and
 * compared exactly, which works because the bits are only copied.
 */
#include "platform/sample_splicer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint8_t> bytes_of(const std::vector<float>& values) {
  std::vector<std::uint8_t> out(values.size() * sizeof(float));
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// Deliveries cut at every size pattern give back the same samples in order,
// including deliveries that together with the held-back bytes are under one sample.
TEST(SampleSplicer, CutsAtAnyByteGiveBackTheSamplesInOrder) {
  const std::vector<float> values = {0.5f, -1.0f, 0.25f, 3.0f, -0.125f, 7.5f};
  const auto all = bytes_of(values);
  // Each row must add up to 24 bytes, the size of the six floats; the assertion after the inner
  // loop catches a row that does not.
  const std::vector<std::vector<std::size_t>> cuts = {{24},          {1, 1, 1, 1, 20},   {3, 1, 20},
                                                      {2, 1, 2, 19}, {5, 1, 1, 17},      {6, 1, 17},
                                                      {7, 17},       {4, 4, 4, 4, 4, 4}, {1, 2, 2, 3, 1, 15}};
  for (const auto& sizes : cuts) {
    SampleSplicer splicer;
    std::vector<float> got;
    std::size_t at = 0;
    for (auto n : sizes) {
      auto out = splicer.splice({all.data() + at, n});
      // Copied at once, because the next splice reuses the storage behind the span.
      got.insert(got.end(), out.begin(), out.end());
      at += n;
      // After 2, 1 and 2 bytes, 5 have arrived: one sample is out and 1 byte is held.
      EXPECT_EQ(splicer.held_back(), at % sizeof(float));
    }
    ASSERT_EQ(at, all.size());
    EXPECT_EQ(got, values) << "cut into " << sizes.size() << " deliveries";
  }
}

TEST(SampleSplicer, AnEmptyDeliveryKeepsWhatIsHeldBack) {
  const auto all = bytes_of({2.0f});
  SampleSplicer splicer;
  EXPECT_TRUE(splicer.splice({all.data(), 2}).empty());
  EXPECT_TRUE(splicer.splice({}).empty());
  EXPECT_EQ(splicer.held_back(), 2u);
  auto out = splicer.splice({all.data() + 2, 2});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], 2.0f);
}

}  // namespace
}  // namespace platform
