/*
 * Turns a launch into one flat byte message and back. Encoding writes the magic, the count and
 * then the length-prefixed texts; decoding walks the same order with a Reader whose position moves
 * only over bytes known to be present, and stops with an error at the first mismatch.
 */
#include "platform/single_instance_message.hpp"

#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kMagic = "ZOSI";

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_text(std::vector<std::uint8_t>& out, const std::string& s) {
  put_u32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at = 0;
  // Cannot wrap, because at starts within the checked magic and moves only after a length test.
  std::size_t left() const { return bytes.size() - at; }
  bool u32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes[at + i]) << (8 * i);
    at += 4;
    return true;
  }
  bool text(std::string& s) {
    std::uint32_t n;
    // Comparing n with what is left, instead of adding it to at, avoids overflow for a huge n.
    if (!u32(n) || n > left()) return false;
    s.assign(bytes.begin() + at, bytes.begin() + at + n);
    at += n;
    return true;
  }
};

}  // namespace

std::vector<std::uint8_t> encode_launch(const SecondLaunch& launch) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  // The extra one is the working directory: two arguments give a count of 3.
  put_u32(out, static_cast<std::uint32_t>(launch.argv.size() + 1));
  put_text(out, launch.cwd);
  for (const auto& a : launch.argv) put_text(out, a);
  return out;
}

std::expected<SecondLaunch, std::string> decode_launch(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMaxLaunchMessage) return std::unexpected(std::string("launch message too large"));
  if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    return std::unexpected(std::string("not a launch message"));
  Reader r{bytes, kMagic.size()};
  std::uint32_t count;
  if (!r.u32(count)) return std::unexpected(std::string("truncated launch message"));
  // Zero is refused because the working directory must be there.
  if (count == 0 || count > kMaxLaunchTexts) return std::unexpected(std::string("bad argument count"));
  SecondLaunch launch;
  if (!r.text(launch.cwd)) return std::unexpected(std::string("truncated launch message"));
  // Starts at 1 because the directory was the first text; a count of 3 reads two arguments.
  for (std::uint32_t i = 1; i < count; ++i) {
    std::string arg;
    if (!r.text(arg)) return std::unexpected(std::string("truncated launch message"));
    launch.argv.push_back(std::move(arg));
  }
  if (r.left() != 0) return std::unexpected(std::string("trailing bytes after launch message"));
  return launch;
}

}  // namespace platform
