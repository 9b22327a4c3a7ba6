/*
 * Finds embedded files by binary search over the path-sorted rows, and gives back the memory pages
 * that lie wholly inside the compressed blob.
 */
#include "asset_table.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

const AssetRow* AssetTable::find(std::string_view path) const {
  auto it = std::lower_bound(rows.begin(), rows.end(), path,
                             [](const AssetRow& row, std::string_view p) { return row.path < p; });
  return it != rows.end() && it->path == path ? &*it : nullptr;
}

void release_resident_pages(const AssetTable& table) {
  std::size_t end = 0;
  for (const auto& row : table.rows) end = std::max(end, row.offset + row.compressed_size);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The start rounds up and the end rounds down, so pages shared with neighbouring data stay: with
  // 4096-byte pages, a blob at 5000 starts at 8192.
  const auto from = (reinterpret_cast<std::uintptr_t>(table.blob) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(table.blob) + end) / page * page;
  if (table.blob == nullptr || to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
