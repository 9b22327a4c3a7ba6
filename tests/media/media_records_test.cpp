// The exact JSON of the device and format records and how the lists are built.
#include <gtest/gtest.h>

#include "media/media_records.hpp"

namespace media {
namespace {

TEST(MicFormat, JsonIsCompactWithSampleRateFirst) {
  // The third row holds the largest 32-bit and 16-bit unsigned values, which must not turn
  // negative or be cut.
  const std::tuple<std::uint32_t, std::uint16_t, std::string_view> cases[] = {
      {48000, 1, R"({"sample_rate":48000,"channels":1})"},
      {192000, 8, R"({"sample_rate":192000,"channels":8})"},
      {4294967295u, 65535, R"({"sample_rate":4294967295,"channels":65535})"},
      {0, 0, R"({"sample_rate":0,"channels":0})"},
  };
  for (const auto& [rate, channels, text] : cases) EXPECT_EQ(to_json(MicFormat{rate, channels}).dump(), text);
  // The fixed text takes 28 characters and the digits the rest: 5 + 1 gives 34, 10 + 5 gives 43,
  // and 1 + 1 gives 30.
  EXPECT_EQ(to_json(MicFormat{48000, 1}).dump().size(), 34u);
  EXPECT_EQ(to_json(MicFormat{4294967295u, 65535}).dump().size(), 43u);
  EXPECT_EQ(to_json(MicFormat{0, 0}).dump().size(), 30u);
}

TEST(MediaDevice, KeysAreIdNameIsDefaultInThisOrder) {
  // Compared as text and not as parsed JSON, so the key order counts: sorted keys would put
  // isDefault before name. The second name also checks that quotes are escaped.
  EXPECT_EQ(to_json(std::vector<MediaDevice>{{"0", "Cam", false}, {"1", "Mic \"2\"", true}}).dump(),
            R"([{"id":"0","name":"Cam","isDefault":false},{"id":"1","name":"Mic \"2\"","isDefault":true}])");
  EXPECT_EQ(to_json(std::vector<MediaDevice>{}).dump(), "[]");
}

TEST(MicrophoneList, MarksDefaultsByExactNameAndFallsBackToMicrophone) {
  using Name = std::expected<std::string, std::string>;
  const std::vector<Name> names = {Name("USB"), Name(std::unexpected("no name")), Name("USB"), Name("usb"),
                                   Name("USB ")};
  struct Case {
    std::optional<std::string> default_name;
    std::vector<bool> marks;
  };
  // "USB" marks both devices of that name, but neither "usb" nor the one with a trailing space.
  // "Microphone" marks the device whose name could not be read, so the fallback name is filled in
  // before the comparison.
  for (const auto& c :
       {Case{"USB", {true, false, true, false, false}}, Case{std::nullopt, {false, false, false, false, false}},
        Case{"Microphone", {false, true, false, false, false}}, Case{"Other", {false, false, false, false, false}}}) {
    auto list = build_microphone_list(names, c.default_name);
    // A device without a readable name keeps its place; dropping it would shift the ids of those
    // after it.
    ASSERT_EQ(list.size(), names.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].id, std::to_string(i));
      EXPECT_EQ(list[i].is_default, c.marks[i]) << i << " " << c.default_name.value_or("-");
    }
    EXPECT_EQ(list[1].name, "Microphone");
  }
}

TEST(CameraList, KeepsOrderAndNamesAndMarksNoDefault) {
  std::vector<CameraRecord> cameras;
  // Eleven numbered cameras reach the two-digit id "10", which sorting as text would move up
  // behind "1". Equal names are not merged, and empty ones get no fallback, unlike microphones.
  for (int i = 0; i < 11; ++i) cameras.push_back({std::to_string(i), i < 2 ? "Same" : ""});
  cameras.push_back({"front", "Text index"});
  auto list = build_camera_list(cameras);
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[10].id, "10");
  EXPECT_EQ(list[11].id, "front");
  EXPECT_EQ(list[0].name, list[1].name);
  EXPECT_EQ(list[5].name, "");
  for (const auto& d : list) EXPECT_FALSE(d.is_default);
}

}  // namespace
}  // namespace media
