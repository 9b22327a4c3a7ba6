#include "asset_table.hpp"

#include <algorithm>

const AssetRow* AssetTable::find(std::string_view path) const {
  auto it = std::lower_bound(rows.begin(), rows.end(), path,
                             [](const AssetRow& row, std::string_view p) { return row.path < p; });
  return it != rows.end() && it->path == path ? &*it : nullptr;
}
