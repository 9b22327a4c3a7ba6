/*
 * Pins how named arguments are decoded from a command's payload and the exact error texts the page
 * gets back. A table of JSON values drives the u32 decoder through one parameterised test, and two
 * single tests cover a bytes payload and an optional key. The texts are compared whole, so a
 * change of wording fails here.
 */
#include "framework/command_args.hpp"

#include <gtest/gtest.h>

namespace {

Invocation call(std::string command, Json args) {
  Invocation c;
  c.command = std::move(command);
  c.payload = std::move(args);
  return c;
}

struct U32Case {
  const char* name;
  Json args;
  std::string want;  // empty: accepted
  // googletest finds this friend by argument lookup and prints the case's name in place of its raw
  // bytes.
  friend void PrintTo(const U32Case& c, std::ostream* os) { *os << c.name; }
};

class StartCameraIndex : public testing::TestWithParam<U32Case> {};

TEST_P(StartCameraIndex, DecodesOrRejectsWithTheBridgeText) {
  const auto& c = GetParam();
  auto inv = call("start-camera", c.args);
  auto got = CommandArgs(inv).u32("index");
  if (c.want.empty()) {
    EXPECT_TRUE(got.has_value());
  } else {
    // ASSERT, because reading error() of a result that holds a value is undefined.
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error(), c.want);
  }
}

// The range ends at 2^32 - 1 = 4294967295, and one more is refused. Null reads as a missing key,
// 1.5 and "1" are not converted, and "Index" does not match "index" because keys are
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, StartCameraIndex,
    testing::Values(
        U32Case{"zero", Json{{"index", 0}}, ""}, U32Case{"max", Json{{"index", 4294967295u}}, ""},
        U32Case{"too_big", Json{{"index", 4294967296ull}},
                "invalid args `index` for command `start-camera`: invalid value: integer `4294967296`, expected u32"},
        U32Case{"negative", Json{{"index", -1}},
                "invalid args `index` for command `start-camera`: invalid value: integer `-1`, expected u32"},
        U32Case{"fraction", Json{{"index", 1.5}},
                "invalid args `index` for command `start-camera`: invalid type: floating point `1.5`, expected u32"},
        U32Case{"text", Json{{"index", "1"}},
                "invalid args `index` for command `start-camera`: invalid type: string \"1\", expected u32"},
        U32Case{"missing", Json::object(),
                "invalid args `index` for command `start-camera`: command start-camera missing required key index"},
        U32Case{"null", Json{{"index", nullptr}},
                "invalid args `index` for command `start-camera`: command start-camera missing required key index"},
        U32Case{"other_spelling", Json{{"Index", 1}},
                "invalid args `index` for command `start-camera`: command start-camera missing required key index"}),
    [](const auto& info) { return info.param.name; });

// A bytes payload has no keys to look up, so the text names the payload kind and not a missing
// key.
TEST(CommandArgs, RawBodyToAKeyedCommandIsRefused) {
  Invocation c;
  c.command = "greet";
  c.payload = Bytes{1, 2, 3};
  auto got = CommandArgs(c).text("name");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(),
            "invalid args `name` for command `greet`: command greet expected a value for key name but the IPC call "
            "used a bytes payload");
}

TEST(CommandArgs, OptionalNullCountsAsAbsent) {
  auto a = call("get-microphone-chunk", Json{{"chunkSize", nullptr}});
  auto b = call("get-microphone-chunk", Json::object());
  // value() throws if decoding failed, so these lines also check that null and an absent key count
  // as success. The required u32 above reports both as an error.
  EXPECT_EQ(CommandArgs(a).optional_u64("chunkSize").value(), std::nullopt);
  EXPECT_EQ(CommandArgs(b).optional_u64("chunkSize").value(), std::nullopt);
}

}  // namespace
