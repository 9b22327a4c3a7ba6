#include "desktop/token_store.hpp"

#include <charconv>

#include "framework/text.hpp"

namespace desktop {
namespace {

std::string piece_account(std::string_view account, std::size_t i) { return concat(account, "#", i); }

// The piece count of a marker, or nullopt for an ordinary value.
std::optional<std::size_t> marker_count(std::string_view value) {
  if (!value.starts_with(kChunkMarker)) return std::nullopt;
  auto digits = value.substr(kChunkMarker.size());
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Removes pieces from `first` upward: on through every one below `known_count`,
// then until the first that is missing. A run of misses ends the walk early, so
// a marker naming an absurd count cannot keep it going.
void remove_pieces_from(SecretStore& store, std::string_view service, std::string_view account, std::size_t first,
                        std::size_t known_count) {
  constexpr int kMissesToGiveUp = 16;
  int misses = 0;
  for (std::size_t i = first;; ++i) {
    bool removed = store.remove(service, piece_account(account, i)).has_value();
    misses = removed ? 0 : misses + 1;
    if (!removed && (i + 1 >= known_count || misses >= kMissesToGiveUp)) break;
  }
}

}  // namespace

std::vector<std::string_view> split_token(std::string_view value) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < value.size()) {
    std::size_t end = std::min(start + kTokenPieceSize, value.size());
    if (end < value.size()) {
      std::size_t cut = end;
      while (cut > start && is_continuation(value[cut])) --cut;
      if (cut > start) end = cut;  // not valid UTF-8 at all: cut at the size
    }
    pieces.push_back(value.substr(start, end - start));
    start = end;
  }
  return pieces;
}

std::expected<void, std::string> store_token(SecretStore& store, std::string_view service, std::string_view account,
                                             std::string_view token) {
  auto old_main = store.read(service, account);
  if (!old_main) return std::unexpected(old_main.error());
  std::size_t old_count = 0;
  if (*old_main) {
    if (auto n = marker_count(**old_main)) old_count = *n;
  }

  // A short value that reads like a marker is stored as one piece, so that it
  // reads back as itself.
  if (token.size() <= kTokenPieceSize && !marker_count(token)) {
    auto written = store.write(service, account, token);
    if (!written) return written;
    remove_pieces_from(store, service, account, 0, old_count);
    return {};
  }

  // The pieces about to be written overwrite the old ones; keep the old value
  // readable meanwhile by holding it whole in the main item.
  if (old_count > 0) {
    auto old_value = read_token(store, service, account);
    if (old_value && *old_value && !marker_count(**old_value)) {
      auto kept = store.write(service, account, **old_value);
      if (!kept) return kept;
    }
  }

  auto pieces = split_token(token);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    auto written = store.write(service, piece_account(account, i), pieces[i]);
    if (!written) return written;
  }
  auto marked = store.write(service, account, concat(kChunkMarker, pieces.size()));
  if (!marked) return marked;
  remove_pieces_from(store, service, account, pieces.size(), old_count);  // leftovers of a longer value
  return {};
}

std::expected<std::optional<std::string>, std::string> read_token(SecretStore& store, std::string_view service,
                                                                  std::string_view account) {
  auto main = store.read(service, account);
  if (!main || !*main) return main;
  auto count = marker_count(**main);
  if (!count) return main;
  std::string value;
  for (std::size_t i = 0; i < *count; ++i) {
    auto piece = store.read(service, piece_account(account, i));
    if (!piece) return std::unexpected(piece.error());
    if (!*piece) return std::unexpected(std::string(kNoMatchingEntry));
    value += **piece;
  }
  return value;
}

std::expected<void, std::string> delete_token(SecretStore& store, std::string_view service, std::string_view account) {
  std::size_t count = 0;
  if (auto main = store.read(service, account); main && *main) {
    if (auto n = marker_count(**main)) count = *n;
  }
  auto removed = store.remove(service, account);
  remove_pieces_from(store, service, account, 0, count);
  return removed;
}

}  // namespace desktop
