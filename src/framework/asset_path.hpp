#pragma once
// How the local asset server turns a request target into the names it looks up
// in the asset table. Pure text work: nothing here touches the file system.
#include <array>
#include <string>
#include <string_view>

// The path of `target` without query or fragment; the whole target when it does
// not parse as a URL (bytes outside the URI character set); "/" when empty.
std::string_view request_path(std::string_view target);

// %XX sequences decoded to bytes; a "%" without two hex digits stays as it is.
std::string percent_decode(std::string_view text);

// The request's asset name: one leading "/" dropped, percent-decoded, and
// "index.html" when that leaves nothing.
std::string asset_name(std::string_view target);

// The table keys to try, in order: the name, name + ".html", name + "/index.html",
// then the page itself ("/index.html"). Keys begin with "/".
std::array<std::string, 4> asset_candidates(std::string_view name);
