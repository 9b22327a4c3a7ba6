/*
 * Parses a URL by hand and writes it back in one normal form, or refuses it. The text is trimmed,
 * its scheme checked, and fragment and query are cut off before the rest is read as authority and
 * path, as a path alone, or as opaque text. Each piece is then escaped by the rules for its part
 * and appended to the output in order. The order of the cuts matters, since each one decides which
 * delimiters the next still sees.
 */
#include "deep_link_url.hpp"

#include <algorithm>
#include <cctype>

namespace {

enum class Part { Opaque, Userinfo, Host, Path, Query, Fragment };

// The percent sign is in none of the sets, so existing escapes pass through and are not encoded
// twice.
bool must_encode(unsigned char c, Part part) {
  if (c < 0x20 || c > 0x7e) return true;  // controls and everything beyond ASCII
  std::string_view extra;
  switch (part) {
    case Part::Opaque:
    case Part::Host:
      return false;
    case Part::Path:
      extra = " \"<>`{}";
      break;
    case Part::Query:
      extra = " \"#<>";
      break;
    case Part::Fragment:
      extra = " \"<>`";
      break;
    case Part::Userinfo:
      extra = " \"#<>?`{}/:;=@[\\]^|";
      break;
  }
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string encode(std::string_view s, Part part) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (must_encode(c, part)) {
      out += '%';
      // High half first, then low: the byte 0xC3 becomes "%C3".
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// An encoded dot counts as a dot, in either letter case, so "%2E%2e" is a parent step just like
// "..".
bool is_dot(std::string_view seg, int dots) {
  std::string lower;
  for (char c : seg) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (dots == 1) return lower == "." || lower == "%2e";
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

std::string resolve_path(std::string_view path) {
  // `path` starts with "/"; each segment is resolved against those before it.
  std::vector<std::string> out;
  path.remove_prefix(1);
  for (;;) {
    auto slash = path.find('/');
    auto seg = path.substr(0, slash);
    bool last = slash == std::string_view::npos;
    if (is_dot(seg, 2)) {
      // A parent step at the root has nothing to remove and is ignored: "/../../x" gives "/x".
      if (!out.empty()) out.pop_back();
      // The empty segment keeps the closing slash: "/a/.." becomes "/" and "/a/b/.." becomes
      // "/a/".
      if (last) out.emplace_back();
    } else if (is_dot(seg, 1)) {
      if (last) out.emplace_back();
    } else {
      // Dots are recognised only when they are the whole segment, so "..%2F..%2Fx" is kept as one
      // ordinary name.
      out.push_back(encode(seg, Part::Path));
    }
    if (last) break;
    path.remove_prefix(slash + 1);
  }
  std::string joined;
  for (const auto& s : out) joined += "/" + s;
  return joined.empty() ? "/" : joined;
}

}  // namespace

std::optional<std::string> normalise_url(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  // Tabs and line breaks are removed inside the text too, before parsing, so they cannot split a
  // scheme or a host. The views taken below point into this string, which must outlive them.
  std::string s;
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') s += c;

  auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(s[0]))) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = s[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    out += static_cast<char>(std::tolower(c));
  }
  out += ':';
  std::string_view rest = std::string_view(s).substr(colon + 1);

  std::string_view fragment, query;
  bool has_fragment = false, has_query = false;
  // The fragment is cut first, so a "?" after the "#" belongs to the fragment and does not start a
  // query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = rest.substr(hash + 1), rest = rest.substr(0, hash), has_fragment = true;
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1), rest = rest.substr(0, q), has_query = true;
  }

  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    auto end = rest.find('/');
    auto authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    out += "//";
    // The last "@" ends the user information; earlier ones are part of it and come out as "%40".
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
      out += encode(authority.substr(0, at), Part::Userinfo) + "@";
      authority.remove_prefix(at + 1);
    }
    // Searched only after the user information is gone, so a colon in there is not taken for the
    // port's.
    auto port_at = authority.rfind(':');
    auto host = authority.substr(0, port_at);
    for (char c : host)
      if (std::string_view(" #/:<>?@[\\]^|").find(c) != std::string_view::npos) return std::nullopt;
    out += encode(host, Part::Host);
    if (port_at != std::string_view::npos) {
      auto port = authority.substr(port_at + 1);
      for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      // "0080" is cut to "80", while "000" is cut to nothing and read as 0 below.
      auto trimmed = port.substr(std::min(port.find_first_not_of('0'), port.size()));
      // At most five digits reach the conversion, so it cannot overflow; the exact limit is tested
      // afterwards.
      if (trimmed.size() > 5) return std::nullopt;
      // A colon with no digits after it is dropped: "h:" is written as "h".
      if (!port.empty()) {
        unsigned long n = trimmed.empty() ? 0 : std::stoul(std::string(trimmed));
        if (n > 65535) return std::nullopt;
        out += ":" + std::to_string(n);
      }
    }
    if (!rest.empty()) out += resolve_path(rest);
  } else if (rest.starts_with("/")) {
    // Without a host, a path that resolves to begin with an empty segment is
    // written after "/." so that it does not read back as a host:
    // "zentrova-one:/.//channel" is not "zentrova-one://channel".
    auto path = resolve_path(rest);
    // For "/a/..//channel" the a is removed, leaving an empty segment and "channel", which join to
    // "//channel" and are written as "/.//channel".
    if (path.starts_with("//")) out += "/.";
    out += path;
  } else {
    out += encode(rest, Part::Opaque);
  }
  // The flags, not the lengths, decide here, so a bare "?" or "#" at the end survives.
  if (has_query) out += "?" + encode(query, Part::Query);
  if (has_fragment) out += "#" + encode(fragment, Part::Fragment);
  return out;
}

// URLs that can't be normalised are left out without an error, so the result may be shorter than
// the input. Order and duplicates are kept.
std::vector<std::string> normalised_urls(const std::vector<std::string>& urls) {
  std::vector<std::string> out;
  for (const auto& u : urls)
    if (auto n = normalise_url(u)) out.push_back(*n);
  return out;
}
