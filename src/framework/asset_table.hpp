#pragma once
// The web build compiled into the executable: one row per file of dist/, its
// bytes Brotli-compressed in one blob, plus the script hashes of the .js files.
// The rows and hashes are generated at build time (config/tools/embed_assets.cpp).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct AssetRow {
  std::string_view path;  // "/index.html", "/assets/index-abc.js": always begins with "/"
  std::size_t offset;     // where the compressed bytes start in the blob
  std::size_t compressed_size;
  std::size_t size;  // bytes once decompressed
};

struct AssetTable {
  const std::uint8_t* blob = nullptr;
  std::span<const AssetRow> rows;                   // sorted by path (byte order)
  std::span<const std::string_view> script_hashes;  // "'sha256-…'", ascending byte order

  // The row whose path is exactly `path`, or nullptr.
  const AssetRow* find(std::string_view path) const;
  std::span<const std::uint8_t> compressed(const AssetRow& row) const {
    return {blob + row.offset, row.compressed_size};
  }
};

// Lets go of the resident pages of the table's compressed bytes (the whole pages inside them). They
// are the executable's read-only data: once served they stay mapped in the process, although the
// kernel's page cache holds them too; a later request reads them back from there.
void release_resident_pages(const AssetTable& table);

// The table of this build's web client.
const AssetTable& embedded_assets();
