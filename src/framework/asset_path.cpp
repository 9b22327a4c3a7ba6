/*
 * Turns a request target into table keys in one direction: request_path cuts out the path,
 * asset_name drops a slash and decodes it, and asset_candidates spreads the name over four keys.
 * The cut comes before decoding, so an encoded "?" or "#" stays in the name instead of ending it.
 */
#include "asset_path.hpp"

namespace {

bool is_uri_char(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

bool parses_as_url(std::string_view target) {
  if (target.empty()) return false;
  for (unsigned char c : target)
    if (!is_uri_char(c)) return false;
  return true;
}

// Length of a leading "scheme://authority", or 0 when the target has none.
std::size_t authority_end(std::string_view target) {
  std::size_t i = 0;
  // OR with 0x20 folds ASCII upper case onto lower case, so one range test covers both.
  if (target.empty() || !((target[0] | 0x20) >= 'a' && (target[0] | 0x20) <= 'z')) return 0;
  while (i < target.size() && target[i] != ':') {
    char c = target[i];
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!ok) return 0;
    ++i;
  }
  if (target.substr(i, 3) != "://") return 0;
  auto end = target.find_first_of("/?#", i + 3);
  return end == std::string_view::npos ? target.size() : end;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view request_path(std::string_view target) {
  if (!parses_as_url(target)) return target.empty() ? std::string_view("/") : target;
  auto path = target.substr(authority_end(target));
  path = path.substr(0, path.find_first_of("?#"));
  return path.empty() ? std::string_view("/") : path;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // "%2F" gives 2 * 16 + 15 = 47, a "/". Output is not scanned again, so "%252F" ends as "%2F".
    if (text[i] == '%' && i + 2 < text.size() && (hi = hex_value(text[i + 1])) >= 0 &&
        (lo = hex_value(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string asset_name(std::string_view target) {
  auto path = request_path(target);
  // "//assets/app.js" keeps its second slash and becomes the key "//assets/app.js", a different
  // key from "/assets/app.js".
  if (path.starts_with('/')) path.remove_prefix(1);
  auto name = percent_decode(path);
  return name.empty() ? std::string("index.html") : name;
}

std::array<std::string, 4> asset_candidates(std::string_view name) {
  std::string key = "/";
  key += name;
  return {key, key + ".html", key + "/index.html", "/index.html"};
}
