/*
 * Decides what happens to a navigation request by comparing origins, then falling back on a short
 * list of schemes. URLs are reduced to scheme, host and port, and a match with the window's own
 * origin is settled before the opener is considered. What is neither shown nor handed to the
 * opener is dropped.
 */
#include "navigation_lock.hpp"

#include <glib.h>

#include <optional>
#include <string>

namespace {

struct Origin {
  std::string scheme, host;
  int port;
  bool operator==(const Origin&) const = default;
};

std::optional<Origin> origin_of(std::string_view url) {
  std::string text(url);
  g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri || !g_uri_get_host(uri)) return std::nullopt;
  g_autofree char* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  g_autofree char* host = g_ascii_strdown(g_uri_get_host(uri), -1);
  int port = g_uri_get_port(uri);
  if (port < 0) port = std::string_view(scheme) == "https" ? 443 : std::string_view(scheme) == "http" ? 80 : -1;
  return Origin{scheme, host, port};
}

}  // namespace

bool opener_accepts(std::string_view url) {
  g_autofree char* scheme = g_uri_parse_scheme(std::string(url).c_str());
  if (!scheme) return false;
  g_autofree char* lower = g_ascii_strdown(scheme, -1);
  std::string_view s(lower);
  if (s != "http" && s != "https" && s != "mailto" && s != "tel") return false;
  // Web links must carry a host; a bare "https:" is not a link.
  if (s == "http" || s == "https") return origin_of(url).has_value() && !origin_of(url)->host.empty();
  return true;
}

NavigationVerdict judge_navigation(std::string_view target, std::string_view own_origin, NavigationKind kind) {
  if (target.starts_with("blob:")) target.remove_prefix(5);  // a blob URL carries its creator's origin
  if ((target == "about:blank" || target == "about:srcdoc") && kind != NavigationKind::NewWindow)
    return NavigationVerdict::Show;  // an empty frame of the page itself
  auto mine = origin_of(own_origin);
  auto theirs = origin_of(target);
  // Both origins must exist: two URLs without a host do not count as the same origin.
  if (mine && theirs && *mine == *theirs)
    return kind == NavigationKind::NewWindow ? NavigationVerdict::Drop : NavigationVerdict::Show;
  // Scripted requests stop here, so a page cannot launch outside programs by redirecting itself.
  if (kind != NavigationKind::Scripted && opener_accepts(target)) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Drop;
}
