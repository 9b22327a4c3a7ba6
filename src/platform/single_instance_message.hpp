#pragma once
// What a second launch sends the running copy over the instance socket:
//   "ZOSI" | u32 count | count × (u32 length | bytes)      (little-endian)
// The first text is the working directory, the rest the argument list.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "framework/plugins/single_instance_plugin.hpp"

namespace platform {

inline constexpr std::size_t kMaxLaunchMessage = 1 << 20;  // 1 MiB
inline constexpr std::uint32_t kMaxLaunchTexts = 4096;

std::vector<std::uint8_t> encode_launch(const SecondLaunch& launch);
// Refuses anything that is not exactly one well-formed message within the limits.
std::expected<SecondLaunch, std::string> decode_launch(const std::vector<std::uint8_t>& bytes);

}  // namespace platform
