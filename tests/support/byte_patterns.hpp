#pragma once
// A body whose bytes take every value and whose pattern does not repeat at small strides, so a
// shifted, dropped or doubled piece shows in a comparison.
#include <cstddef>
#include <cstdint>

#include <vector>

namespace zo_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes every_byte(std::size_t n) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  return bytes;
}

}  // namespace zo_test
