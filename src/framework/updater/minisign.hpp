#pragma once
// minisign signatures (Ed25519 through libsodium).
//   public key: "Ed" ‖ key id (8) ‖ key (32), Base64, on the second line of the key file
//   signature file: "untrusted comment: …", Base64("Ed"|"ED" ‖ key id ‖ signature (64)),
//     "trusted comment: …", Base64(global signature over signature ‖ trusted comment)
// "ED" signs the BLAKE2b-512 of the data (checked while the data streams by);
// "Ed" signs the data itself, which is then held until the end.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED"
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// Accepts the key file's text, its Base64 (the configured form, 152 characters),
// or the bare key line.
std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text);

// Accepts the signature file's text or its Base64 (the form update manifests carry).
std::expected<MinisignSignature, std::string> parse_minisign_signature(std::string_view text);

// Checks one signed stream: feed the data with update(), then finish().
class MinisignVerifier {
 public:
  MinisignVerifier(const MinisignPublicKey& key, MinisignSignature signature);
  ~MinisignVerifier();
  MinisignVerifier(const MinisignVerifier&) = delete;
  MinisignVerifier& operator=(const MinisignVerifier&) = delete;

  void update(std::span<const std::uint8_t> data);
  // Key id, data signature and the trusted comment's global signature.
  std::expected<void, std::string> finish();

 private:
  MinisignPublicKey key_;
  MinisignSignature signature_;
  std::vector<std::uint8_t> whole_;  // "Ed" only
  crypto_generichash_state hash_state_;
};

std::expected<void, std::string> verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                                                 std::span<const std::uint8_t> data);
