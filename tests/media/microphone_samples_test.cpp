// The microphone buffer's append and trim, and the audio chunk text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>

#include "media/base64.hpp"
#include "media/microphone_samples.hpp"

namespace media {
namespace {

// Tests the sample buffer's functions directly, with no audio host or capture involved: encoding
// to base64, taking chunks from the front, appending with a cap, and computing that cap. Tests
// fill a SampleBuffer with ramp, run one function and compare whole vectors, with decode_chunk
// turning text back into floats. Where a lock is poisoned on purpose, the contents are read
// through lock_even_if_poisoned.
std::vector<float> decode_chunk(const std::string& text) {
  auto bytes = base64_decode(text);
  EXPECT_TRUE(bytes);
  std::vector<float> out;
  for (std::size_t i = 0; i + 4 <= bytes->size(); i += 4) {
    // Building the bits by shifts fixes the order as little-endian whatever the machine. The top
    // byte is widened first, since as a promoted int a value of 0x80 or more would not fit after a
    // shift by 24.
    const std::uint32_t bits =
        (*bytes)[i] | ((*bytes)[i + 1] << 8) | ((*bytes)[i + 2] << 16) | (std::uint32_t((*bytes)[i + 3]) << 24);
    out.push_back(std::bit_cast<float>(bits));
  }
  return out;
}

// Steps of 1 stay exact in a float up to 2^24, so at the sizes used here no two values are equal.
std::vector<float> ramp(std::size_t n, float start = 0) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

TEST(MicrophoneChunk, WritesEachValueAsItsLittleEndianBytes) {
  // A NaN with extra payload bits shows that the bits pass through untouched. The comparison is on
  // bytes because a NaN never equals itself and -0.0 equals 0.0.
  const float nan = std::bit_cast<float>(0x7fc01234u);
  const std::pair<float, std::vector<std::uint8_t>> cases[] = {
      {1.0f, {0x00, 0x00, 0x80, 0x3f}},
      {-1.0f, {0x00, 0x00, 0x80, 0xbf}},
      {0.5f, {0x00, 0x00, 0x00, 0x3f}},
      {-0.0f, {0x00, 0x00, 0x00, 0x80}},
      {std::numeric_limits<float>::infinity(), {0x00, 0x00, 0x80, 0x7f}},
      {-std::numeric_limits<float>::infinity(), {0x00, 0x00, 0x80, 0xff}},
      {nan, {0x34, 0x12, 0xc0, 0x7f}},
  };
  for (const auto& [value, bytes] : cases) {
    const std::string text = encode_microphone_chunk(std::vector<float>{value});
    EXPECT_EQ(text.size(), 8u);
    EXPECT_EQ(text.substr(6), "==");
    EXPECT_EQ(*base64_decode(text), bytes) << value;
  }
  EXPECT_EQ(encode_microphone_chunk(std::vector<float>{1.0f}), "AACAPw==");
}

TEST(MicrophoneChunk, TextLengthAndPaddingFollowTheCount) {
  // Each value is four bytes, and each started group of three bytes gives four characters. 2048
  // values are 8192 bytes, so 2731 groups, 10924 characters and, with two bytes in the last group,
  // one "=".
  const std::tuple<std::size_t, std::size_t, std::string_view> cases[] = {
      {0, 0, ""}, {1, 8, "=="}, {2, 12, "="}, {3, 16, ""}, {2048, 10924, "="}};
  for (const auto& [n, length, pad] : cases) {
    const std::string text = encode_microphone_chunk(ramp(n));
    EXPECT_EQ(text.size(), length) << n;
    const auto pads = text.size() - text.find_last_not_of('=') - 1;
    EXPECT_EQ(text.empty() ? 0 : pads, pad.size()) << n;
  }
}

TEST(MicrophoneChunk, TakesTheOldestValuesInOrder) {
  SampleBuffer buffer;
  **buffer.lock() = ramp(5000);
  std::vector<float> got;
  // Without a size, a chunk holds up to 2048 values: 2048 + 2048 + 904 = 5000.
  for (std::size_t expected : {2048u, 2048u, 904u}) {
    auto text = take_microphone_chunk(buffer, std::nullopt);
    ASSERT_TRUE(text);
    auto part = decode_chunk(*text);
    EXPECT_EQ(part.size(), expected);
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, ramp(5000));
  EXPECT_EQ(take_microphone_chunk(buffer, std::nullopt), "");
}

TEST(MicrophoneChunk, SizeZeroAndOversizedRequests) {
  SampleBuffer buffer;
  EXPECT_EQ(take_microphone_chunk(buffer, 10), "");  // empty, never run
  **buffer.lock() = ramp(10);
  // Zero is a real request for nothing and leaves the buffer alone; it does not mean the default
  // size.
  EXPECT_EQ(take_microphone_chunk(buffer, 0), "");
  EXPECT_EQ((*buffer.lock())->size(), 10u);
  EXPECT_EQ(decode_chunk(*take_microphone_chunk(buffer, 1'000'000)), ramp(10));
  EXPECT_TRUE((*buffer.lock())->empty());
}

TEST(MicrophoneChunk, APoisonedBufferAnswersTheLockTextAndKeepsItsValues) {
  SampleBuffer buffer;
  **buffer.lock() = ramp(4);
  // Leaves the lock poisoned: the guard is released by an exception, which is caught before it can
  // leave the thread.
  std::thread([&] {
    try {
      auto held = buffer.lock();
      throw 1;
    } catch (...) {
    }
  }).join();
  EXPECT_EQ(take_microphone_chunk(buffer, std::nullopt).error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(*buffer.lock_even_if_poisoned(), ramp(4));
}

TEST(MicrophoneBuffer, KeepsTheNewestCapValues) {
  struct Case {
    std::size_t held, delivered, cap;
  };
  // Traced: 10 + 4 drops 0 to 3. 0 + 25 keeps just 1015 to 1024, the tail of a delivery larger
  // than the cap. 3 + 0 changes nothing. 8 + 5 drops 0 to 2.
  for (const Case c : {Case{10, 4, 10}, Case{0, 25, 10}, Case{3, 0, 10}, Case{8, 5, 10}}) {
    SampleBuffer buffer;
    std::atomic<bool> stop{false};
    **buffer.lock() = ramp(c.held);
    append_samples(buffer, stop, c.cap, ramp(c.delivered, 1000));
    std::vector<float> all = ramp(c.held);
    auto extra = ramp(c.delivered, 1000);
    all.insert(all.end(), extra.begin(), extra.end());
    if (all.size() > c.cap) all.erase(all.begin(), all.end() - c.cap);
    EXPECT_EQ(*buffer.lock_even_if_poisoned(), all) << c.held << "+" << c.delivered;
  }
}

TEST(MicrophoneBuffer, DropsDeliveriesOnceAStopIsAskedAndIgnoresPoison) {
  SampleBuffer buffer;
  std::atomic<bool> stop{true};
  // There is room for all five values, so the raised flag alone keeps them out.
  append_samples(buffer, stop, 100, ramp(5));
  EXPECT_TRUE(buffer.lock_even_if_poisoned()->empty());
  std::thread([&] {
    try {
      auto held = buffer.lock();
      throw 1;
    } catch (...) {
    }
  }).join();
  stop = false;
  // Appending goes on despite the poison, unlike take_microphone_chunk, which answers the lock's
  // error.
  append_samples(buffer, stop, 100, ramp(5));
  EXPECT_EQ(*buffer.lock_even_if_poisoned(), ramp(5));
}

TEST(MicrophoneBuffer, CapIsChannelsTimesRateTimesFiveSeconds) {
  EXPECT_EQ(max_samples_for(48000, 2), 480000u);
  // The largest 32-bit rate times 65535 channels is far beyond 32 bits, so the product has to be
  // computed in 64 bits.
  EXPECT_EQ(max_samples_for(4294967295u, 65535), 4294967295ull * 65535 * 5);
}

}  // namespace
}  // namespace media
