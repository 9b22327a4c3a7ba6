#include "raw_transfers.hpp"

#include <array>

#include "text.hpp"

namespace {

// One table per position of a character in its group of four, each holding the character's six
// bits already shifted into place: a group is four loads and three ORs. Characters outside the
// alphabet hold 0xFF000000, which survives the ORs and marks the text as bad.
constexpr std::array<std::uint32_t, 256> position_table(int shift) {
  std::array<std::uint32_t, 256> table{};
  for (auto& entry : table) entry = 0xFF000000u;
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint32_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i << shift;
  return table;
}
constexpr auto kFirst = position_table(18), kSecond = position_table(12), kThird = position_table(6),
               kFourth = position_table(0);

}  // namespace

std::optional<std::size_t> decode_base64(std::string_view text, std::uint8_t* out) {
  const std::size_t n = text.size();
  if (n % 4 != 0) return std::nullopt;
  const std::size_t pad = n == 0 ? 0 : text[n - 1] != '=' ? 0 : text[n - 2] != '=' ? 1 : 2;
  const std::size_t groups = n / 4 - (pad ? 1 : 0);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::uint32_t bad = 0;
  std::uint8_t* o = out;
  for (std::size_t g = 0; g < groups; ++g, in += 4, o += 3) {
    const std::uint32_t v = kFirst[in[0]] | kSecond[in[1]] | kThird[in[2]] | kFourth[in[3]];
    bad |= v;
    o[0] = static_cast<std::uint8_t>(v >> 16);
    o[1] = static_cast<std::uint8_t>(v >> 8);
    o[2] = static_cast<std::uint8_t>(v);
  }
  if (pad) {
    const std::uint32_t v = kFirst[in[0]] | kSecond[in[1]] | (pad == 1 ? kThird[in[2]] : 0);
    // The bits the padding stands for must be zero, so that one body has one text.
    bad |= v | ((pad == 1 ? v & 0xFF : v & 0xFFFF) ? 0xFF000000u : 0);
    *o++ = static_cast<std::uint8_t>(v >> 16);
    if (pad == 1) *o++ = static_cast<std::uint8_t>(v >> 8);
  }
  if (bad & 0xFF000000u) return std::nullopt;
  return static_cast<std::size_t>(o - out);
}

std::size_t RawTransfers::open_bytes() const {
  std::size_t total = 0;
  for (const auto& [id, transfer] : open_) total += transfer.size;
  return total;
}

std::expected<std::uint64_t, std::string> RawTransfers::begin(Invocation call, std::size_t size,
                                                              Clock::time_point now) {
  if (size == 0) return std::unexpected(std::string("an empty body is not sent in chunks"));
  const std::size_t open = open_bytes();
  if (size > limits_.max_open_bytes || open > limits_.max_open_bytes - size)
    return std::unexpected(concat("The body of ", call.command, " is too large (", size, " bytes; at most ",
                                  limits_.max_open_bytes - open, " now)"));
  Transfer transfer;
  transfer.call = std::move(call);
  transfer.size = size;
  transfer.last = now;
  // Reserved, not touched: the pages are taken as the chunks arrive.
  transfer.call.payload = Bytes{};
  // (Two bytes more: a last chunk is decoded before its padding is known.)
  std::get<Bytes>(transfer.call.payload).reserve(size + 2);
  const std::uint64_t id = next_id_++;
  open_.emplace(id, std::move(transfer));
  return id;
}

std::expected<std::optional<Invocation>, std::string> RawTransfers::add(std::uint64_t id, std::string_view page_url,
                                                                        std::size_t at, std::string_view base64,
                                                                        Clock::time_point now) {
  auto it = open_.find(id);
  if (it == open_.end()) return std::unexpected(std::string("unknown or finished body transfer"));
  Transfer& transfer = it->second;
  auto fail = [&](std::string why) {
    open_.erase(it);
    return std::unexpected(std::move(why));
  };
  if (transfer.call.page_url != page_url) return fail("the body transfer belongs to another page");
  if (at != transfer.received)
    return fail(concat(at < transfer.received ? "a chunk sent twice" : "a chunk is missing", " (at byte ", at,
                       ", expected ", transfer.received, ")"));
  const std::size_t most = base64.size() / 4 * 3;
  const std::size_t left = transfer.size - transfer.received;
  // Padding makes up to two bytes fewer than `most`; anything more is beyond the body's end.
  if (base64.empty() || most > left + 2)
    return fail(concat("a chunk runs past the body's end (", left, " bytes left)"));
  Bytes& body = std::get<Bytes>(transfer.call.payload);
  body.resize(transfer.received + most);
  auto decoded = decode_base64(base64, body.data() + transfer.received);
  if (!decoded) return fail("a chunk is not base64");
  if (*decoded > left) return fail(concat("a chunk runs past the body's end (", left, " bytes left)"));
  transfer.received += *decoded;
  body.resize(transfer.received);
  transfer.last = now;
  if (transfer.received < transfer.size) return std::optional<Invocation>{};
  Invocation call = std::move(transfer.call);
  open_.erase(it);
  return std::optional<Invocation>(std::move(call));
}

std::size_t RawTransfers::drop_idle(Clock::time_point now) {
  return std::erase_if(open_, [&](const auto& entry) { return now - entry.second.last >= limits_.idle; });
}
