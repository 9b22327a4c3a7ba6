// libFuzzer target: the asset server's request-target decoding and table lookup.
// Any byte sequence must give a non-empty asset name and four table keys that
// begin with "/", end with the page itself, and only ever match table rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/asset_path.hpp"
#include "framework/asset_table.hpp"

namespace {

constexpr AssetRow kRows[] = {{"/assets/index.js", 0, 0, 0},
                              {"/docs/index.html", 0, 0, 0},
                              {"/index.html", 0, 0, 0},
                              {"/sounds/a b.mp3", 0, 0, 0}};
const AssetTable kTable{nullptr, kRows, {}};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view target(reinterpret_cast<const char*>(data), size);

  auto path = request_path(target);
  check(!path.empty());
  check(path == "/" || (path.data() >= target.data() && path.data() + path.size() <= target.data() + target.size()));

  auto name = asset_name(target);
  check(!name.empty());
  check(name.size() <= target.size() + 10);

  auto keys = asset_candidates(name);
  check(keys[3] == "/index.html");
  for (const auto& key : keys) {
    check(key.starts_with("/"));
    const AssetRow* row = kTable.find(key);
    check(!row || row->path == key);
  }
  return 0;
}
