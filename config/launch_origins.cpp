// The development server a development launch names: ZENTROVA_ONE_API_ORIGIN, a bare origin on
// this machine ("http://localhost:41873"), like the other test settings (ZENTROVA_ONE_CAMERA)
// obeyed by development builds only. Every service origin of the flavour on the configured
// development server (http and ws) moves to that one, so one built shell reaches a development
// server on any port; a release build ignores the setting.
#include <cstdlib>
#include <string>
#include <vector>

#include "config/build_flavour.hpp"
#include "framework/launch_origins.hpp"

namespace {

// "http://localhost:<port>" or "http://127.0.0.1:<port>", the port 1-65535; empty otherwise.
std::string loopback_origin(std::string_view value) {
  for (std::string_view host : {"http://localhost:", "http://127.0.0.1:"}) {
    if (!value.starts_with(host)) continue;
    auto port = value.substr(host.size());
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return {};
    auto number = std::stoul(std::string(port));
    if (number == 0 || number > 65535) return {};
    return std::string(value);
  }
  return {};
}

}  // namespace

std::vector<OriginSubstitute> origin_substitutes(std::string_view flavour, std::string_view configured,
                                                 const char* value) {
  std::vector<OriginSubstitute> out;
  if (flavour != "development") return out;
  auto origin = loopback_origin(value ? value : "");
  if (origin.empty() || !configured.starts_with("http://") || origin == configured) return out;
  out.push_back({std::string(configured), origin});
  out.push_back({"ws://" + std::string(configured.substr(7)), "ws://" + origin.substr(7)});
  return out;
}

std::span<const OriginSubstitute> launch_origin_substitutes() {
  static const std::vector<OriginSubstitute> substitutes =
      origin_substitutes(config::flavour::kName, config::flavour::kApiOrigin, std::getenv("ZENTROVA_ONE_API_ORIGIN"));
  return substitutes;
}

std::string substitute_origin(std::string_view url, std::span<const OriginSubstitute> substitutes) {
  for (const auto& s : substitutes) {
    if (!url.starts_with(s.from)) continue;
    auto rest = url.substr(s.from.size());
    // "http://localhost:3000" must not take "http://localhost:30001".
    if (!rest.empty() && rest.front() != '/') continue;
    return s.to + std::string(rest);
  }
  return std::string(url);
}

std::string launch_origins_script(std::span<const OriginSubstitute> substitutes) {
  if (substitutes.size() < 2) return {};
  // The origins passed the check above: scheme, host and digits only, nothing to escape.
  return "Object.defineProperty(window, '__ZENTROVA_ONE_ORIGINS__', { value: Object.freeze({ api: '" +
         substitutes[0].to + "', realtime: '" + substitutes[1].to + "' }) });";
}
