// Hands the configured connect-src origins to the framework's policy builder.
#include "config/build_flavour.hpp"
#include "framework/content_security_policy.hpp"

std::span<const std::string_view> configured_connect_hosts() { return config::kConnectSrcHosts; }
