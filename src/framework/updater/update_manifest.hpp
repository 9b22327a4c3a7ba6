#pragma once
// The update manifest served at the updater's endpoint:
//   {"version": "1.4.0", "notes": "…", "pub_date": "2026-12-01T10:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://…", "signature": "<Base64 of the .sig file>"}}}
// and the choice of the update this build may take from it.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "semantic_version.hpp"

inline constexpr std::string_view kUpdateTarget = "linux-x86_64";

struct UpdatePackage {
  std::string url;
  std::string signature;
};

struct UpdateManifest {
  std::string version;
  SemanticVersion parsed_version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::map<std::string, UpdatePackage> platforms;
};

// Malformed input answers "the update manifest is malformed: {why}".
std::expected<UpdateManifest, std::string> parse_update_manifest(std::string_view json);

struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  UpdatePackage package;
};

// No offer when the manifest's version is not newer than `current_version`;
// an error when it is newer but has no package or no signature for `target`.
std::expected<std::optional<UpdateOffer>, std::string> choose_update(const UpdateManifest& manifest,
                                                                     std::string_view current_version,
                                                                     std::string_view target = kUpdateTarget);
