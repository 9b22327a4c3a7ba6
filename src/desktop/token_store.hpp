#pragma once
// Session tokens in the secure store. A value of up to 2000 bytes is one item at
// (service, account). A longer value is split into pieces of at most 2000 bytes,
// cut only between UTF-8 characters, stored at (service, account + "#" + i);
// the main item then holds the marker "chunked:" + the number of pieces. A short
// value that itself reads like a marker is stored as one piece.
//
// Writes never lose the value stored before: pieces first, the marker last, and
// an older piecewise value is first copied whole into the main item so that
// overwriting its pieces cannot mix old and new bytes.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/secret_store.hpp"

namespace desktop {

inline constexpr std::size_t kTokenPieceSize = 2000;
inline constexpr std::string_view kChunkMarker = "chunked:";

// Splits `value` into pieces of at most kTokenPieceSize bytes, never inside a
// UTF-8 character (a piece may be up to three bytes shorter).
std::vector<std::string_view> split_token(std::string_view value);

std::expected<void, std::string> store_token(SecretStore& store, std::string_view service, std::string_view account,
                                             std::string_view token);
// The token, or nullopt when the main item does not exist.
std::expected<std::optional<std::string>, std::string> read_token(SecretStore& store, std::string_view service,
                                                                  std::string_view account);
// Removes the main item and every piece at the address, including pieces of an
// earlier longer value. A missing main item is reported with kNoMatchingEntry.
std::expected<void, std::string> delete_token(SecretStore& store, std::string_view service, std::string_view account);

}  // namespace desktop
