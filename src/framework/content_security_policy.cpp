#include "content_security_policy.hpp"

#include <algorithm>
#include <utility>

namespace {

void add_nonces(std::string& sources, const std::vector<std::string>& nonces) {
  for (const auto& n : nonces) {
    sources += " 'nonce-";
    sources += n;
    sources += "'";
  }
}

}  // namespace

std::string build_content_security_policy(const PolicySettings& settings, const PageSources& page) {
  std::string script = "'self'";
  for (auto hash : page.script_hashes) {
    script += ' ';
    script += hash;
  }
  add_nonces(script, page.script_nonces);

  std::string style = "'self' 'unsafe-inline'";
  if (settings.style_nonces == StyleNonces::kAnnounce) add_nonces(style, page.style_nonces);

  std::string connect = "'self' blob: ipc:";
  for (const auto& host : settings.connect_hosts) {
    connect += ' ';
    connect += host;
  }

  const std::pair<std::string_view, std::string_view> directives[] = {
      {"default-src", "'self'"},
      {"object-src", "'none'"},
      {"script-src", script},
      {"style-src", style},
      {"img-src", "'self' data: blob:"},
      {"media-src", "'self' blob:"},
      {"connect-src", connect},
      {"font-src", "'self'"},
      {"frame-ancestors", "'none'"},
      {"base-uri", "'self'"},
      {"form-action", "'self'"},
  };
  std::string policy;
  for (const auto& [name, sources] : directives) {
    if (!policy.empty()) policy += "; ";
    policy += name;
    policy += ' ';
    policy += sources;
  }
  return policy;
}

PolicySettings policy_settings_for(std::span<const std::string_view> connect_hosts) {
  PolicySettings s;
  for (auto host : connect_hosts) {
    // The development flavour names one server for several services; list it once.
    if (std::find(s.connect_hosts.begin(), s.connect_hosts.end(), host) == s.connect_hosts.end())
      s.connect_hosts.emplace_back(host);
  }
  return s;
}

const PolicySettings& app_policy_settings() {
  static const PolicySettings settings = policy_settings_for(configured_connect_hosts());
  return settings;
}
