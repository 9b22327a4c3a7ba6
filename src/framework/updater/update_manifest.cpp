#include "update_manifest.hpp"

#include "framework/json.hpp"
#include "framework/text.hpp"

namespace {

std::unexpected<std::string> malformed(std::string_view why) {
  return std::unexpected(concat("the update manifest is malformed: ", why));
}

std::optional<std::string> optional_text(const Json& j, const char* key, bool& bad) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    bad = true;
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

std::expected<UpdateManifest, std::string> parse_update_manifest(std::string_view json) {
  Json j = Json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded()) return malformed("not JSON");
  if (!j.is_object()) return malformed("not an object");
  UpdateManifest m;
  auto version = j.find("version");
  if (version == j.end() || !version->is_string()) return malformed("no version");
  m.version = version->get<std::string>();
  // A leading "v" is common in release tooling.
  std::string_view v = m.version;
  if (v.starts_with('v')) v.remove_prefix(1);
  auto parsed = parse_semantic_version(v);
  if (!parsed) return malformed(concat("version ", Json(m.version).dump(), " is not a semantic version"));
  m.parsed_version = *parsed;
  bool bad = false;
  m.notes = optional_text(j, "notes", bad);
  m.pub_date = optional_text(j, "pub_date", bad);
  if (bad) return malformed("notes and pub_date must be texts");
  auto platforms = j.find("platforms");
  if (platforms == j.end() || !platforms->is_object()) return malformed("no platforms");
  for (auto it = platforms->begin(); it != platforms->end(); ++it) {
    const auto& p = it.value();
    if (!p.is_object()) return malformed(concat("platform ", it.key(), " is not an object"));
    auto url = p.find("url");
    if (url == p.end() || !url->is_string()) return malformed(concat("platform ", it.key(), " has no url"));
    UpdatePackage pkg{url->get<std::string>(), {}};
    auto sig = p.find("signature");
    if (sig != p.end() && !sig->is_null()) {
      if (!sig->is_string()) return malformed(concat("platform ", it.key(), " has a signature that is not a text"));
      pkg.signature = sig->get<std::string>();
    }
    m.platforms[it.key()] = std::move(pkg);
  }
  return m;
}

std::expected<std::optional<UpdateOffer>, std::string> choose_update(const UpdateManifest& manifest,
                                                                     std::string_view current_version,
                                                                     std::string_view target) {
  auto current = parse_semantic_version(current_version);
  if (!current) return std::unexpected(concat("the running version ", current_version, " is not a semantic version"));
  if (compare_versions(manifest.parsed_version, *current) <= 0) return std::optional<UpdateOffer>();
  auto it = manifest.platforms.find(std::string(target));
  if (it == manifest.platforms.end()) return std::unexpected(concat("the update manifest has no package for ", target));
  if (it->second.signature.empty()) return std::unexpected(concat("the update for ", target, " carries no signature"));
  // The signature vouches for the bytes, not for who else learns what this machine installs.
  if (!it->second.url.starts_with("https://"))
    return std::unexpected(concat("the update for ", target, " must be downloaded over HTTPS"));
  return std::optional<UpdateOffer>(UpdateOffer{manifest.version, manifest.notes, manifest.pub_date, it->second});
}
