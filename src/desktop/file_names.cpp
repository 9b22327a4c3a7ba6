/*
 * Reduces a suggested file name to a single path component and turns paths into valid UTF-8. A
 * header value passes a character check, is URL-decoded, then goes through usable_file_name, which
 * repairs the encoding, cuts and trims. Decoding has to come before cutting, since "%2F" becomes a
 * "/": "a%2Fb.txt" ends as "b.txt". The repair comes before trimming because trim steps by whole
 * UTF-8 characters.
 */
#include "desktop/file_names.hpp"

#include <glib.h>

namespace desktop {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string url_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the "%": in "50%" or "%4" it is kept as it stands, as it is in
    // "%zz", while "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i] == '+' ? ' ' : text[i];
  }
  return out;
}

bool is_header_text(std::string_view text) {
  for (unsigned char c : text)
    if (!(c == ' ' || c == '\t' || (c >= 0x21 && c <= 0x7E))) return false;
  return true;
}

// Trims white space (Unicode's, not only ASCII) at both ends of valid UTF-8.
std::string_view trim(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    // Steps back to the first byte of the last character, since a Unicode space may take several
    // bytes.
    const char* last = g_utf8_find_prev_char(begin, end);
    if (!last) last = begin;
    if (!g_unichar_isspace(g_utf8_get_char(last))) break;
    end = last;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::string path_text(std::string_view path) {
  g_autofree char* valid = g_utf8_make_valid(path.data(), static_cast<gssize>(path.size()));
  return valid;
}

std::string usable_file_name(std::string_view name) {
  std::string valid = path_text(name);
  std::string_view rest(valid);
  if (auto cut = rest.find_last_of("/\\"); cut != std::string_view::npos) rest = rest.substr(cut + 1);
  rest = trim(rest);
  // Tested after trimming, so that " .. " is caught too.
  if (rest.empty() || rest == "." || rest == "..") return std::string(kDefaultFileName);
  return std::string(rest);
}

std::string file_name_from_header(const std::optional<std::string>& header) {
  if (!header || !is_header_text(*header)) return std::string(kDefaultFileName);
  return usable_file_name(url_decode(*header));
}

}  // namespace desktop
