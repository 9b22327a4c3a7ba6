/*
 * Runs keys and signatures made by a test signer through parsing and verification, whole and in
 * pieces. The refusal table compares exact error texts, so each case shows which check turned the
 * input down, not merely that something did.
 */
#include "framework/updater/minisign.hpp"

#include <gtest/gtest.h>

#include "support/minisign_signer.hpp"

namespace {

// Only a view: the text must outlive the span.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Goes through the same steps as a real check and passes on the first error, so one string tells
// whether the key, the signature or the data was refused.
std::expected<void, std::string> verify(std::string_view key_setting, std::string_view sig_setting,
                                        std::string_view data) {
  auto key = parse_minisign_public_key(key_setting);
  if (!key) return std::unexpected(key.error());
  auto sig = parse_minisign_signature(sig_setting);
  if (!sig) return std::unexpected(sig.error());
  return verify_minisign(*key, *sig, bytes(data));
}

TEST(Minisign, ConfiguredKeyFormIs152Characters) {
  TestSigner signer;
  // 152 characters are 38 groups of four, so at most 114 bytes of key file text.
  EXPECT_EQ(signer.public_key_setting().size(), 152u);
  for (auto form : {signer.public_key_setting(), signer.public_key_file()})
    EXPECT_TRUE(parse_minisign_public_key(form).has_value());
}

TEST(Minisign, AcceptsAGoodSignatureInBothAlgorithms) {
  TestSigner signer;
  const std::string package = "package bytes \x01\x02\x03";
  EXPECT_TRUE(verify(signer.public_key_setting(), signer.signature_setting(package), package).has_value());
  EXPECT_TRUE(verify(signer.public_key_setting(), signer.signature_file(package, "t", false), package).has_value());
}

TEST(Minisign, StreamsThePackageInPieces) {
  TestSigner signer;
  std::string package(100000, 'x');
  // Since 7 is odd, the bytes run through all 256 values before repeating.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7);
  auto key = parse_minisign_public_key(signer.public_key_setting());
  auto sig = parse_minisign_signature(signer.signature_setting(package));
  ASSERT_TRUE(key && sig);
  MinisignVerifier v(*key, *sig);
  // 24 full pieces of 4096 bytes and a last one of 1696, which substr cuts short by itself.
  for (std::size_t at = 0; at < package.size(); at += 4096) v.update(bytes(std::string_view(package).substr(at, 4096)));
  EXPECT_TRUE(v.finish().has_value());
}

TEST(Minisign, RefusesTamperingAndOtherKeys) {
  TestSigner signer, other;
  const std::string package = "the real package";
  auto good = signer.signature_file(package, "timestamp:1\tfile:pkg");
  std::string tampered_comment = good;
  // Both texts are 11 characters long, so the file keeps its shape and the data signature still
  // holds; only the global signature can notice.
  tampered_comment.replace(tampered_comment.find("timestamp:1"), 11, "timestamp:2");

  struct Case {
    const char* name;
    std::string key, sig, data, error;
  };
  // In the third case the key and signature belong together, so the key id passes and the data
  // signature has to fail. The garbage signature has two lines where four are needed, and "AAAA"
  // is valid Base64 but decodes to only three bytes.
  const Case table[] = {
      {"tampered package", signer.public_key_setting(), good, "the real packagE",
       "the update signature does not match the package"},
      {"other key", other.public_key_setting(), good, package, "the update is signed with another key"},
      {"signature of other data", other.public_key_setting(), other.signature_file("x"), package,
       "the update signature does not match the package"},
      {"tampered trusted comment", signer.public_key_setting(), tampered_comment, package,
       "the update signature's trusted comment does not match"},
      {"empty signature", signer.public_key_setting(), "", package, "the update signature is malformed"},
      {"garbage signature", signer.public_key_setting(), "untrusted comment: x\n!!!\n", package,
       "the update signature is malformed"},
      {"garbage key", "AAAA", good, package, "the update public key is malformed"},
  };
  for (const auto& c : table) {
    auto r = verify(c.key, c.sig, c.data);
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
  }
}

}  // namespace
