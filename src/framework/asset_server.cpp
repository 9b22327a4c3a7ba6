/*
 * Serves a request by trying the candidate keys in order and taking the first row that
 * decompresses. An HTML row then has its placeholders replaced by nonces, and the same nonces go
 * into the policy, so body and header must come from one call. serve_asset also sets a flag that
 * release_served_asset_pages clears, which skips the release while nothing has been served.
 */
#include "asset_server.hpp"

#include <brotli/decode.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "asset_path.hpp"
#include "asset_table.hpp"
#include "content_security_policy.hpp"
#include "mime_type.hpp"

namespace {

constexpr std::string_view kStyleNoncePlaceholder = "__ZO_STYLE_NONCE__";
constexpr std::string_view kScriptNoncePlaceholder = "__ZO_SCRIPT_NONCE__";

std::optional<Bytes> decompress(const AssetTable& table, const AssetRow& row) {
  Bytes out(row.size);
  // Goes in as the buffer's capacity and comes back as the bytes written; a stream shorter than
  // the row states is refused too.
  std::size_t out_size = row.size;
  auto in = table.compressed(row);
  std::uint8_t spare = 0;  // BrotliDecoderDecompress wants a real pointer even for an empty file
  auto result = BrotliDecoderDecompress(in.size(), in.data(), &out_size, out.empty() ? &spare : out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != row.size) return std::nullopt;
  return out;
}

// 128 random bits, URL-safe Base64 without padding: valid in a CSP nonce and in any attribute.
std::string fresh_nonce() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return text;
}

// Replaces every placeholder occurrence with its own fresh nonce and returns the policy.
std::string insert_nonces(Bytes& page, const AssetTable& table, const PolicySettings& settings) {
  PageSources sources{table.script_hashes, {}, {}};
  std::string_view text(reinterpret_cast<const char*>(page.data()), page.size());
  Bytes out;
  // A 22-character nonce replaces 18 or 19 characters, so each one adds 4 or 3 bytes; 64 spare
  // bytes cover 16 of them without reallocation.
  out.reserve(page.size() + 64);
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto style = text.find(kStyleNoncePlaceholder, pos);
    auto script = text.find(kScriptNoncePlaceholder, pos);
    // npos is the largest value, so min picks whichever placeholder comes first, and gives npos
    // only when neither is left.
    auto at = std::min(style, script);
    if (at == std::string_view::npos) break;
    bool is_style = at == style;
    out.insert(out.end(), page.begin() + pos, page.begin() + at);
    auto nonce = fresh_nonce();
    out.insert(out.end(), nonce.begin(), nonce.end());
    (is_style ? sources.style_nonces : sources.script_nonces).push_back(std::move(nonce));
    pos = at + (is_style ? kStyleNoncePlaceholder : kScriptNoncePlaceholder).size();
  }
  out.insert(out.end(), page.begin() + std::min(pos, page.size()), page.end());
  // `text` views the old bytes of `page`, so the replacement has to wait until the scan is over.
  page = std::move(out);
  return build_content_security_policy(settings, sources);
}

}  // namespace

ServedAsset serve_asset_from(const AssetTable& table, std::string_view request_target, const PolicySettings& policy) {
  for (const auto& key : asset_candidates(asset_name(request_target))) {
    const AssetRow* row = table.find(key);
    if (!row) continue;
    auto body = decompress(table, *row);
    if (!body) continue;  // a broken stream counts as missing

    ServedAsset served;
    served.content_type = mime_type_for(row->path);
    // Decided by the row found, not by the target: "/channels/c1" falls back to "/index.html" and
    // gets a policy as well.
    if (row->path.ends_with(".html")) served.content_security_policy = insert_nonces(*body, table, policy);
    served.body = std::move(*body);
    return served;
  }
  ServedAsset missing;
  missing.status = 500;
  return missing;
}

namespace {
std::atomic<bool> served_since_release{false};
}

ServedAsset serve_asset(std::string_view request_target) {
  served_since_release.store(true, std::memory_order_relaxed);
  return serve_asset_from(embedded_assets(), request_target, app_policy_settings());
}

void release_served_asset_pages() {
  // Reading and clearing in one step keeps a request that arrives in between from being lost: its
  // flag stays set for the next call.
  if (served_since_release.exchange(false, std::memory_order_relaxed)) release_resident_pages(embedded_assets());
}
