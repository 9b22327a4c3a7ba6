/*
 * Reads typed values out of a call's JSON payload and turns each failure into a text that names
 * the key and the command. Every getter starts with lookup, which yields an error for a raw body,
 * a null pointer for an absent or null key, or else a pointer to the value. The required getters
 * turn that null pointer into a "missing required key" error, the optional ones into an empty
 * optional. Where a getter asks for a particular type, the check comes after that, and results are
 * returned as copies.
 */
#include "command_args.hpp"

#include "text.hpp"

#include <limits>

namespace {

std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "unit value";
    case Json::value_t::boolean:
      return concat("boolean `", v.get<bool>() ? "true" : "false", "`");
    case Json::value_t::number_integer:
      return concat("integer `", v.get<std::int64_t>(), "`");
    case Json::value_t::number_unsigned:
      return concat("integer `", v.get<std::uint64_t>(), "`");
    case Json::value_t::number_float:
      return concat("floating point `", v.get<double>(), "`");
    case Json::value_t::string:
      // dump() writes the string as JSON, quotes and escapes included, so the text "5" reads
      // differently from the number 5.
      return concat("string ", v.dump());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

// A non-negative number is accepted whether the JSON value stores it as signed or unsigned. For
// u32, 4294967295 passes, while 4294967296 and -1 give "invalid value"; 1.0 and "1" give "invalid
// type", as nothing is converted.
template <class Int>
std::expected<Int, std::string> to_unsigned(const Json& v, std::string_view name) {
  if (v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
    auto n = v.get<std::uint64_t>();
    // Compared in 64 bits before the cast, which would otherwise wrap 4294967296 to 0 for a 32-bit
    // Int.
    if (n > std::numeric_limits<Int>::max())
      return std::unexpected(concat("invalid value: ", describe(v), ", expected ", name));
    return static_cast<Int>(n);
  }
  if (v.is_number_integer())  // negative
    return std::unexpected(concat("invalid value: ", describe(v), ", expected ", name));
  return std::unexpected(json_type_message(v, name));
}

}  // namespace

std::string json_type_message(const Json& found, std::string_view expected) {
  return concat("invalid type: ", describe(found), ", expected ", expected);
}

std::string CommandArgs::error(std::string_view key, std::string_view reason) const {
  return concat("invalid args `", key, "` for command `", call_.command, "`: ", reason);
}

// The pointer leads into the call's own payload, so it holds only while that call exists and its
// payload is unchanged.
std::expected<const Json*, std::string> CommandArgs::lookup(std::string_view key) const {
  // Must come before std::get, which throws when the payload holds something other than Json.
  if (call_.has_raw_body())
    return std::unexpected(error(key, concat("command ", call_.command, " expected a value for key ", key,
                                             " but the IPC call used a bytes payload")));
  const auto& args = std::get<Json>(call_.payload);
  // An array or a scalar as payload counts as having no keys: a required getter then reports the
  // key as missing.
  if (!args.is_object()) return nullptr;
  auto it = args.find(std::string(key));
  if (it == args.end() || it->is_null()) return nullptr;
  return &*it;
}

// Expects a parameter named `key` in the enclosing method and may return from it. After it,
// `**ptr` is a value that is present and not null. It expands to several statements, so it cannot
// be the body of an unbraced `if`.
#define ZO_REQUIRED(ptr)                         \
  auto ptr = lookup(key);                        \
  if (!ptr) return std::unexpected(ptr.error()); \
  if (!*ptr) return std::unexpected(error(key, concat("command ", call_.command, " missing required key ", key)));

std::expected<std::string, std::string> CommandArgs::text(std::string_view key) const {
  ZO_REQUIRED(v);
  if (!(*v)->is_string()) return std::unexpected(error(key, json_type_message(**v, "a string")));
  return (*v)->get<std::string>();
}

std::expected<std::uint32_t, std::string> CommandArgs::u32(std::string_view key) const {
  ZO_REQUIRED(v);
  auto n = to_unsigned<std::uint32_t>(**v, "u32");
  if (!n) return std::unexpected(error(key, n.error()));
  return *n;
}

std::expected<std::uint64_t, std::string> CommandArgs::u64(std::string_view key) const {
  ZO_REQUIRED(v);
  auto n = to_unsigned<std::uint64_t>(**v, "u64");
  if (!n) return std::unexpected(error(key, n.error()));
  return *n;
}

std::expected<bool, std::string> CommandArgs::boolean(std::string_view key) const {
  ZO_REQUIRED(v);
  if (!(*v)->is_boolean()) return std::unexpected(error(key, json_type_message(**v, "a boolean")));
  return (*v)->get<bool>();
}

std::expected<Json, std::string> CommandArgs::value(std::string_view key) const {
  ZO_REQUIRED(v);
  return **v;
}

#undef ZO_REQUIRED

// Only an absent or null key gives an empty result; a value of another type, such as 5, is still
// an error.
std::expected<std::optional<std::string>, std::string> CommandArgs::optional_text(std::string_view key) const {
  auto v = lookup(key);
  if (!v) return std::unexpected(v.error());
  if (!*v) return std::nullopt;
  if (!(*v)->is_string()) return std::unexpected(error(key, json_type_message(**v, "a string")));
  return (*v)->get<std::string>();
}

std::expected<std::optional<std::uint64_t>, std::string> CommandArgs::optional_u64(std::string_view key) const {
  auto v = lookup(key);
  if (!v) return std::unexpected(v.error());
  if (!*v) return std::nullopt;
  auto n = to_unsigned<std::uint64_t>(**v, "u64");
  if (!n) return std::unexpected(error(key, n.error()));
  return *n;
}

std::expected<std::optional<bool>, std::string> CommandArgs::optional_boolean(std::string_view key) const {
  auto v = lookup(key);
  if (!v) return std::unexpected(v.error());
  if (!*v) return std::nullopt;
  if (!(*v)->is_boolean()) return std::unexpected(error(key, json_type_message(**v, "a boolean")));
  return (*v)->get<bool>();
}

std::expected<std::optional<Json>, std::string> CommandArgs::optional_value(std::string_view key) const {
  auto v = lookup(key);
  if (!v) return std::unexpected(v.error());
  if (!*v) return std::nullopt;
  return **v;
}
