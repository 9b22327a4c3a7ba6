/*
 * Checks the launch message format from both sides: a launch survives encoding and decoding
 * unchanged, and a table of damaged messages is refused, each with its expected error. Most rows
 * start from one valid message and alter it through small helpers that take the bytes by value, so
 * rows don't affect each other.
 */
#include <gtest/gtest.h>

#include "platform/single_instance_message.hpp"

namespace platform {
namespace {

TEST(LaunchMessage, CarriesTheWholeArgumentListAndDirectory) {
  // The list holds an empty text, an embedded null and non-ASCII bytes, which a format built on
  // terminators would lose. The explicit length 3 keeps the null inside the string.
  SecondLaunch launch{{"/usr/bin/zentrova-one", "zentrova-one://a", "", std::string("x\0y", 3), "caf\xc3\xa9"},
                      "/home/a"};
  auto back = decode_launch(encode_launch(launch));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->argv, launch.argv);
  EXPECT_EQ(back->cwd, launch.cwd);
}

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> message;
  std::string want;
  // Makes gtest print the row's name instead of the raw bytes of the structure.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadLaunchMessage : public testing::TestWithParam<BadCase> {};

TEST_P(BadLaunchMessage, IsRefusedWithoutReadingPastTheEnd) {
  auto got = decode_launch(GetParam().message);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), GetParam().want);
}

std::vector<std::uint8_t> valid() { return encode_launch({{"/bin/app", "zentrova-one://x"}, "/"}); }
std::vector<std::uint8_t> with(std::vector<std::uint8_t> v, std::size_t at, std::uint8_t b) {
  v[at] = b;
  return v;
}
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> v, std::size_t n) {
  v.resize(v.size() - n);
  return v;
}
std::vector<std::uint8_t> plus(std::vector<std::uint8_t> v) {
  v.push_back(0);
  return v;
}

// Offset 8 follows the 4-byte magic and the 4-byte count, so it is the low byte of the directory's
// length: 0xff claims 255 bytes where 33 remain. The count rows pass a length of 8 so that null
// bytes are kept. The oversized row is all zeros and would fail the magic test too, so its error
// shows that the size is tested first.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLaunchMessage,
    testing::Values(BadCase{"empty", {}, "not a launch message"},
                    BadCase{"wrong_magic", with(valid(), 0, 'X'), "not a launch message"},
                    BadCase{"no_count", bytes("ZOSI"), "truncated launch message"},
                    BadCase{"zero_count", bytes(std::string_view("ZOSI\0\0\0\0", 8)), "bad argument count"},
                    BadCase{"huge_count", bytes(std::string_view("ZOSI\xff\xff\xff\xff", 8)), "bad argument count"},
                    BadCase{"length_past_end", with(valid(), 8, 0xff), "truncated launch message"},
                    BadCase{"truncated_text", cut(valid(), 1), "truncated launch message"},
                    BadCase{"trailing_byte", plus(valid()), "trailing bytes after launch message"},
                    BadCase{"too_large", std::vector<std::uint8_t>(kMaxLaunchMessage + 1, 0),
                            "launch message too large"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
