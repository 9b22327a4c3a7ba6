// libFuzzer target: the update manifest parser and the choice of an update
// must answer a value or an error for any input, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/updater/minisign.hpp"
#include "framework/updater/update_manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto manifest = parse_update_manifest(text)) {
    auto offer = choose_update(*manifest, "1.3.9");
    if (offer && *offer) (void)parse_minisign_signature((*offer)->package.signature);
  }
  (void)parse_minisign_signature(text);
  (void)parse_minisign_public_key(text);
  return 0;
}
