/*
 * Parses minisign keys and signatures and checks data against them. Both parsers reduce their
 * input to text lines, decode the Base64 and copy fields out at fixed offsets, refusing other
 * lengths. A verifier then takes the data through update(), hashing it or collecting it as the
 * signature's algorithm requires, and finish() gives the verdict. Nothing about the data or the
 * trusted comment is established until finish() succeeds.
 */
#include "minisign.hpp"

#include <cstring>

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Four characters give three bytes, and the extra 3 leaves room for a last partial group: 56
// characters get a 45-byte buffer, of which a key line fills 42. With an end pointer libsodium
// stops quietly at the first character it cannot use, so `end` is compared with the end of the
// text to refuse trailing garbage.
std::expected<std::vector<std::uint8_t>, std::string> base64(std::string_view text) {
  text = trim(text);
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t n = 0;
  const char* end = nullptr;
  if (text.empty() ||
      sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &n, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::unexpected(std::string("not Base64"));
  out.resize(n);
  return out;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line, but
// empty lines in between are kept, so line positions stay true.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// The text itself when it is already a minisign file, else its Base64 decoding.
std::string file_text(std::string_view text) {
  if (trim(text).starts_with("untrusted comment:")) return std::string(text);
  auto bytes = base64(text);
  // Text that is neither form becomes empty, which the callers refuse for having too few lines.
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

constexpr std::string_view kBadKey = "the update public key is malformed";
constexpr std::string_view kBadSignature = "the update signature is malformed";

}  // namespace

std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text) {
  std::string key_line(trim(text));
  // A bare key line decodes to exactly 42 bytes: 2 for the algorithm, 8 for the key id and 32 for
  // the key. Anything else is tried as a key file, plain or in Base64.
  if (auto raw = base64(key_line); !raw || raw->size() != 42) {
    auto file = file_text(text);
    auto ls = lines(file);
    if (ls.size() < 2 || !ls[0].starts_with("untrusted comment:")) return std::unexpected(std::string(kBadKey));
    key_line = std::string(ls[1]);
  }
  auto raw = base64(key_line);
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return std::unexpected(std::string(kBadKey));
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

std::expected<MinisignSignature, std::string> parse_minisign_signature(std::string_view text) {
  auto file = file_text(text);
  auto ls = lines(file);
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (ls.size() < 4 || !ls[0].starts_with("untrusted comment:") || !ls[2].starts_with(kTrusted))
    return std::unexpected(std::string(kBadSignature));
  auto sig = base64(ls[1]);
  auto global = base64(ls[3]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!sig || sig->size() != 74 || !global || global->size() != 64) return std::unexpected(std::string(kBadSignature));
  MinisignSignature out;
  if ((*sig)[0] == 'E' && (*sig)[1] == 'D')
    out.prehashed = true;
  else if ((*sig)[0] == 'E' && (*sig)[1] == 'd')
    out.prehashed = false;
  else
    return std::unexpected(std::string("the update signature uses an unknown algorithm"));
  std::memcpy(out.key_id.data(), sig->data() + 2, 8);
  std::memcpy(out.signature.data(), sig->data() + 10, 64);
  // Kept exactly as it stands after the prefix, because finish() checks a signature over these
  // bytes.
  out.trusted_comment = std::string(ls[2].substr(kTrusted.size()));
  std::memcpy(out.global_signature.data(), global->data(), 64);
  return out;
}

MinisignVerifier::MinisignVerifier(const MinisignPublicKey& key, MinisignSignature signature)
    : key_(key), signature_(std::move(signature)) {
  // sodium_init returns 1 when the library is already running; only a negative result is a
  // failure.
  if (sodium_init() < 0) return;  // finish() then refuses
  crypto_generichash_init(&hash_state_, nullptr, 0, crypto_generichash_BYTES_MAX);
}

MinisignVerifier::~MinisignVerifier() { sodium_memzero(&hash_state_, sizeof hash_state_); }

// Pieces must arrive in order, but where they are cut makes no difference.
void MinisignVerifier::update(std::span<const std::uint8_t> data) {
  if (signature_.prehashed)
    crypto_generichash_update(&hash_state_, data.data(), data.size());
  else
    whole_.insert(whole_.end(), data.begin(), data.end());
}

// Call once, after the last update(), since taking the digest ends the hash state.
std::expected<void, std::string> MinisignVerifier::finish() {
  if (sodium_init() < 0) return std::unexpected(std::string("the signature library failed to start"));
  // Compared first so that a wrong key gets its own message; the id by itself proves nothing.
  if (signature_.key_id != key_.key_id) return std::unexpected(std::string("the update is signed with another key"));
  int bad;
  if (signature_.prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash_final(&hash_state_, digest.data(), digest.size());
    bad = crypto_sign_verify_detached(signature_.signature.data(), digest.data(), digest.size(), key_.key.data());
  } else {
    bad = crypto_sign_verify_detached(signature_.signature.data(), whole_.data(), whole_.size(), key_.key.data());
  }
  if (bad) return std::unexpected(std::string("the update signature does not match the package"));
  // The global signature covers the 64 signature bytes followed by the comment, which ties the
  // comment to this one signature.
  std::vector<std::uint8_t> global(signature_.signature.begin(), signature_.signature.end());
  global.insert(global.end(), signature_.trusted_comment.begin(), signature_.trusted_comment.end());
  if (crypto_sign_verify_detached(signature_.global_signature.data(), global.data(), global.size(), key_.key.data()))
    return std::unexpected(std::string("the update signature's trusted comment does not match"));
  return {};
}

std::expected<void, std::string> verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                                                 std::span<const std::uint8_t> data) {
  MinisignVerifier v(key, signature);
  v.update(data);
  return v.finish();
}
