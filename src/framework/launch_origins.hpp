#pragma once
// A development launch may name another development server than the one the build was configured
// with (a test setting, see config/launch_origins.cpp): its origins then stand in for the
// configured ones in the page's policy, in the HTTP scope and in the page's own settings. A release
// build names none.
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OriginSubstitute {
  std::string from;  // "http://localhost:3000"
  std::string to;    // "http://localhost:41873"
};

// The substitutes of this launch (none unless a development build was launched with the setting).
std::span<const OriginSubstitute> launch_origin_substitutes();

// The substitutes a build of `flavour`, configured with the API at `configured`, takes from the
// setting's `value` (null when unset): none unless a development build is given a bare origin on
// this machine ("http://localhost:<port>", "http://127.0.0.1:<port>").
std::vector<OriginSubstitute> origin_substitutes(std::string_view flavour, std::string_view configured,
                                                 const char* value);

// `url` with a substituted origin at its start replaced; unchanged otherwise.
std::string substitute_origin(std::string_view url, std::span<const OriginSubstitute> substitutes);

// The script that hands the page its launch origins (`window.__ZENTROVA_ONE_ORIGINS__`), or empty.
std::string launch_origins_script(std::span<const OriginSubstitute> substitutes);
