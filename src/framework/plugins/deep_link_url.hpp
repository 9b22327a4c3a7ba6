#pragma once
// Deep links in their normalised text form, as the URL standard serialises a
// URL of a non-special scheme: scheme in lower case, tabs and newlines
// removed, surrounding spaces and controls trimmed, "." and ".." path
// segments resolved, and characters outside each part's set percent-encoded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nullopt when the text is not a URL (no scheme, or a host with a forbidden character).
std::optional<std::string> normalise_url(std::string_view text);

// The URLs that normalise, in order; the others are left out.
std::vector<std::string> normalised_urls(const std::vector<std::string>& urls);
