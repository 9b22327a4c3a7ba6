#pragma once
// The content-security policy of the HTML page: eleven directives in a fixed
// order, with the page's script hashes and the nonces made for one response.
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether "style-src" names the style nonces of the page.
//  kOmit (default): "style-src 'self' 'unsafe-inline'" only. WebKitGTK ignores
//    'unsafe-inline' once a nonce is listed and then refuses every style element
//    and style attribute made at run time, which the UI libraries depend on; the
//    page still carries its nonce attribute, it is just not announced.
//  kAnnounce: the nonces are added to "style-src" (only for pages that create no
//    styles at run time).
enum class StyleNonces { kOmit, kAnnounce };

struct PolicySettings {
  // Bare origins added to "connect-src" after "'self' blob: ipc:" (a build setting).
  std::vector<std::string> connect_hosts;
  StyleNonces style_nonces = StyleNonces::kOmit;
  // Bare origins added to "media-src" after "'self' blob:": the file store, so that a
  // video or sound file plays straight from its signed address and streams (ranges,
  // seeking) instead of being read whole into the page first.
  std::vector<std::string> media_hosts;
};

// What one response of the page contributes.
struct PageSources {
  std::span<const std::string_view> script_hashes;  // "'sha256-…'", in table order
  std::vector<std::string> script_nonces;           // bare nonce values
  std::vector<std::string> style_nonces;
};

std::string build_content_security_policy(const PolicySettings& settings, const PageSources& page);

// The connect-src origins this build was configured with (compiled in from config/).
std::span<const std::string_view> configured_connect_hosts();

// The media-src origins this build was configured with: the file store's.
std::span<const std::string_view> configured_media_hosts();

// Settings with these connect-src and media-src origins, each listed once in the
// given order, style nonces omitted.
PolicySettings policy_settings_for(std::span<const std::string_view> connect_hosts,
                                   std::span<const std::string_view> media_hosts = {});

// The settings the local asset server uses: the configured hosts, style nonces omitted.
const PolicySettings& app_policy_settings();
