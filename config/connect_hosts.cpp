// Hands the chosen flavour's connect-src and media-src origins to the framework's policy builder.
// The header is generated for the flavour the build was configured with (ZO_FLAVOUR); a
// development launch that names another development server has its origins instead
// (launch_origins.cpp).
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "config/build_flavour.hpp"
#include "framework/content_security_policy.hpp"
#include "framework/launch_origins.hpp"

namespace {

// `configured` with the launch's substitutes applied, kept for the life of the process.
std::span<const std::string_view> substituted(std::span<const std::string_view> configured) {
  auto substitutes = launch_origin_substitutes();
  if (substitutes.empty()) return configured;
  // Deques: what is added never moves what the earlier spans point into.
  static std::mutex mutex;
  static std::deque<std::vector<std::string>> texts;
  static std::deque<std::vector<std::string_view>> views;
  std::lock_guard lock(mutex);
  auto& text = texts.emplace_back();
  for (auto origin : configured) text.push_back(substitute_origin(origin, substitutes));
  auto& view = views.emplace_back(text.begin(), text.end());
  return view;
}

}  // namespace

std::span<const std::string_view> configured_connect_hosts() {
  static const auto hosts = substituted(config::flavour::connect_src_hosts());
  return hosts;
}

std::span<const std::string_view> configured_media_hosts() {
  static constexpr std::string_view kMediaHosts[] = {config::flavour::kObjectStorageOrigin};
  static const auto hosts = substituted(kMediaHosts);
  return hosts;
}
