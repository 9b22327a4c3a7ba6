#pragma once
// Semantic versions ("1.4.0", "2.0.0-rc.1+build.5") and their precedence:
// numeric fields in order; a pre-release ranks below its release; pre-release
// identifiers compare numerically when both are digits, numbers below text;
// build metadata is ignored.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;
  std::string build;
};

std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b);
