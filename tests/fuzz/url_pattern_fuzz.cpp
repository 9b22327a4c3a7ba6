// libFuzzer target: page and request URLs reach the pattern matcher and the
// permission check from outside; any input answers a value, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/url_pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto split = text.find('\n');
  std::string pattern = split == std::string::npos ? "https://*.zentrova.one/*" : text.substr(0, split);
  std::string url = split == std::string::npos ? text : text.substr(split + 1);
  (void)url_matches(pattern, url);
  (void)glob_matches(pattern, url);
  CommandScopes scopes{{Json{{"url", pattern}}}, {}};
  (void)check_url_scope(scopes, url);
  return 0;
}
