#pragma once
// Reads a command's keyed arguments, with the bridge's own rejection texts:
//   invalid args `{key}` for command `{command}`: {reason}
// where reason is "command {command} missing required key {key}", the JSON
// decoder's type message, or the bytes-payload text.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "invocation.hpp"

class CommandArgs {
 public:
  explicit CommandArgs(const Invocation& call) : call_(call) {}

  std::expected<std::string, std::string> text(std::string_view key) const;
  std::expected<std::uint32_t, std::string> u32(std::string_view key) const;
  std::expected<std::uint64_t, std::string> u64(std::string_view key) const;
  std::expected<bool, std::string> boolean(std::string_view key) const;
  std::expected<Json, std::string> value(std::string_view key) const;  // any JSON but null

  std::expected<std::optional<std::string>, std::string> optional_text(std::string_view key) const;
  std::expected<std::optional<std::uint64_t>, std::string> optional_u64(std::string_view key) const;
  std::expected<std::optional<bool>, std::string> optional_boolean(std::string_view key) const;
  std::expected<std::optional<Json>, std::string> optional_value(std::string_view key) const;

  const std::string& command() const { return call_.command; }

 private:
  // The value at `key`: nullptr when absent or null; an error for a raw-body call.
  std::expected<const Json*, std::string> lookup(std::string_view key) const;
  std::string error(std::string_view key, std::string_view reason) const;

  const Invocation& call_;
};

// The decoder's message for a value of the wrong type, e.g.
//   invalid type: string "5", expected u32
//   invalid value: integer `-1`, expected u32
std::string json_type_message(const Json& found, std::string_view expected);
