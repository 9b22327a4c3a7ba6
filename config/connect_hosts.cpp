// Hands the chosen flavour's connect-src and media-src origins to the framework's policy builder.
// The header is generated for the flavour the build was configured with (ZO_FLAVOUR).
#include "config/build_flavour.hpp"
#include "framework/content_security_policy.hpp"

std::span<const std::string_view> configured_connect_hosts() { return config::flavour::connect_src_hosts(); }

std::span<const std::string_view> configured_media_hosts() {
  static constexpr std::string_view kMediaHosts[] = {config::flavour::kObjectStorageOrigin};
  return kMediaHosts;
}
