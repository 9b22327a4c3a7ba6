/*
 * Builds the policy string by growing one source list for each directive that varies, then joining
 * the directives with "; ". The settings supply the hosts and decide on style nonces, while the
 * page supplies script hashes and nonces. Host lists lose their duplicates when
 * policy_settings_for makes the settings; the builder appends them as they come.
 */
#include "content_security_policy.hpp"

#include <algorithm>
#include <utility>

namespace {

// Each nonce brings its own leading space, so the list must already hold a source: "'self'" with
// the nonce abc becomes "'self' 'nonce-abc'".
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
  std::string media = "'self' blob:";
  for (const auto& host : settings.media_hosts) {
    media += ' ';
    media += host;
  }

  // The views point into the four strings above, which must be complete by now and outlive the
  // loop.
  const std::pair<std::string_view, std::string_view> directives[] = {
      {"default-src", "'self'"},         {"object-src", "'none'"}, {"script-src", script},    {"style-src", style},
      {"img-src", "'self' data: blob:"}, {"media-src", media},     {"connect-src", connect},  {"font-src", "'self'"},
      {"frame-ancestors", "'none'"},     {"base-uri", "'self'"},   {"form-action", "'self'"},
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

namespace {

// The development flavour names one server for several services; list it once.
std::vector<std::string> each_once(std::span<const std::string_view> hosts) {
  std::vector<std::string> out;
  // The first occurrence keeps its place: a, b, a gives a, b.
  for (auto host : hosts)
    if (std::find(out.begin(), out.end(), host) == out.end()) out.emplace_back(host);
  return out;
}

}  // namespace

PolicySettings policy_settings_for(std::span<const std::string_view> connect_hosts,
                                   std::span<const std::string_view> media_hosts) {
  PolicySettings s;
  s.connect_hosts = each_once(connect_hosts);
  s.media_hosts = each_once(media_hosts);
  return s;
}

const PolicySettings& app_policy_settings() {
  // Built on the first call and shared by later ones.
  static const PolicySettings settings = policy_settings_for(configured_connect_hosts(), configured_media_hosts());
  return settings;
}
