/*
 * Makes a fresh Ed25519 key pair and signs data with it, so verification can be tested with real
 * signatures and no stored key. The public key file and the signature files carry the same random
 * key id, which ties them together. The setting forms wrap a whole file, comment lines included,
 * in a second layer of base64.
 */
#pragma once
// A throw-away minisign key pair for tests: makes key files and signature
// files in the form the release process produces.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TestSigner {
 public:
  TestSigner() {
    // A repeated sodium_init() returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_key_.data(), secret_key_.data());
    randombytes_buf(key_id_.data(), key_id_.size());
  }
  ~TestSigner() { sodium_memzero(secret_key_.data(), secret_key_.size()); }

  // Base64 of the key file: the form of the configured update key (152 characters).
  std::string public_key_setting() const { return to_base64(public_key_file()); }

  std::string public_key_file() const {
    // 2 + 8 + 32 = 42 bytes, or 56 base64 characters. With the 57-character comment line and the
    // last newline the file has 114, hence 152 once encoded again.
    std::vector<std::uint8_t> raw{'E', 'd'};
    raw.insert(raw.end(), key_id_.begin(), key_id_.end());
    raw.insert(raw.end(), public_key_.begin(), public_key_.end());
    return "untrusted comment: minisign public key: " + key_id_hex() + "\n" + to_base64(raw) + "\n";
  }

  // The signature file's text for `data`.
  std::string signature_file(std::string_view data, std::string_view trusted_comment = "timestamp:1765000000\tfile:pkg",
                             bool prehashed = true) const {
    std::vector<std::uint8_t> message(data.begin(), data.end());
    // Prehashed signing covers the 64-byte BLAKE2b digest and is tagged 'ED'; otherwise the data
    // itself is signed and tagged 'Ed'.
    if (prehashed) {
      std::vector<std::uint8_t> digest(crypto_generichash_BYTES_MAX);
      crypto_generichash(digest.data(), digest.size(), message.data(), message.size(), nullptr, 0);
      message = digest;
    }
    std::array<std::uint8_t, 64> sig{};
    crypto_sign_detached(sig.data(), nullptr, message.data(), message.size(), secret_key_.data());
    std::vector<std::uint8_t> sig_line{'E', prehashed ? std::uint8_t('D') : std::uint8_t('d')};
    sig_line.insert(sig_line.end(), key_id_.begin(), key_id_.end());
    sig_line.insert(sig_line.end(), sig.begin(), sig.end());
    // The second signature covers the first one's 64 bytes and the trusted comment without its
    // label, so a change to either breaks it.
    std::vector<std::uint8_t> global_message(sig.begin(), sig.end());
    global_message.insert(global_message.end(), trusted_comment.begin(), trusted_comment.end());
    std::array<std::uint8_t, 64> global{};
    crypto_sign_detached(global.data(), nullptr, global_message.data(), global_message.size(), secret_key_.data());
    return "untrusted comment: signature from minisign secret key\n" + to_base64(sig_line) +
           "\ntrusted comment: " + std::string(trusted_comment) + "\n" + to_base64(global) + "\n";
  }

  // Base64 of the signature file: the form an update manifest carries.
  std::string signature_setting(std::string_view data) const { return to_base64(signature_file(data)); }

  template <class Bytes>
  static std::string to_base64(const Bytes& bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The computed length includes the closing NUL: 42 bytes give 57, cut to 56.
    out.resize(out.size() - 1);
    return out;
  }

 private:
  std::string key_id_hex() const {
    std::string out;
    char buf[3];
    // Last byte first, as for a little-endian number: bytes 01 to 08 print as 0807060504030201.
    for (int i = 7; i >= 0; --i) {
      std::snprintf(buf, sizeof buf, "%02X", key_id_[static_cast<std::size_t>(i)]);
      out += buf;
    }
    return out;
  }

  std::array<std::uint8_t, 32> public_key_{};
  std::array<std::uint8_t, 64> secret_key_{};
  std::array<std::uint8_t, 8> key_id_{};
};
