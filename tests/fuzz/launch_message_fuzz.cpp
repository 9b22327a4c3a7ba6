// libFuzzer target: a second launch's message arrives over the instance socket
// from another process, and the links in it (like a link the system opens) come
// from anywhere. Any input is refused or decoded, never a crash; a decoded
// message encodes back to the same bytes; the links it carries normalise to
// values or are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/plugins/deep_link_url.hpp"
#include "platform/single_instance_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (auto launch = platform::decode_launch(bytes)) {
    if (platform::encode_launch(*launch) != bytes) std::abort();
    (void)normalised_urls(launch->argv);
  }
  // The same bytes as one link text.
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto url = normalise_url(text)) {
    // A normalised link normalises to itself.
    auto again = normalise_url(*url);
    if (!again || *again != *url) std::abort();
  }
  return 0;
}
