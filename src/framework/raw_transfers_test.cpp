// A raw body in base64 chunks: put back together in order, refused when a chunk is missing, sent
// twice, too large or not base64, and freed when the page leaves it.
#include "framework/raw_transfers.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "support/byte_patterns.hpp"

#include <string>
#include <vector>

namespace {

using Clock = RawTransfers::Clock;
// Times are passed in as arguments, so the tests move the clock by adding to this point and never
// sleep.
const Clock::time_point kStart{};
constexpr const char* kPage = "zentrova-one://localhost/index.html";

using zo_test::every_byte;

// Encodes with GLib, so the decoder is checked against an independent encoder. A slice whose
// length is not a multiple of three ends in padding. The returned string is a copy, made before
// g_autofree frees the text.
std::string base64(const Bytes& bytes, std::size_t from, std::size_t n) {
  g_autofree char* text = g_base64_encode(bytes.data() + from, n);
  return text;
}

Invocation call_of(std::string command = "save_blob") {
  Invocation call;
  call.command = std::move(command);
  call.window_label = "main";
  // add() compares this with the page that sends a chunk, so the tests must pass kPage to be
  // accepted.
  call.page_url = kPage;
  call.headers["x-name"] = "a.bin";
  return call;
}

TEST(DecodeBase64, MatchesGlibForEveryLengthAndRefusesWhatIsNotBase64) {
  const Bytes bytes = every_byte(300);
  // Covers the empty text and all three padding cases. For n = 1 the text has four characters and
  // the buffer three bytes, but the decoder must report one.
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string text = base64(bytes, 0, n);
    Bytes out(text.size() / 4 * 3);
    auto got = decode_base64(text, out.data());
    ASSERT_TRUE(got) << n;
    ASSERT_EQ(*got, n);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, bytes.begin())) << n;
  }
  // Wrong lengths, a character outside the alphabet, and padding too long or in mid-text. "QR=="
  // and "QUJ=" look right but carry set bits where the padding requires zeros: R is 17, and its
  // low four bits are 0001.
  const std::vector<std::string> refused = {"QUJD=", "QUJ", "QU*D", "Q===", "QUI=QUJD", "QR==", "QUJ=", "QU\nJD"};
  for (const auto& text : refused) {
    // The decoder writes each group before it knows whether the text is bad, so even a refused
    // text needs a full-size buffer.
    Bytes out(text.size() / 4 * 3 + 3);
    EXPECT_FALSE(decode_base64(text, out.data())) << text;
  }
}

TEST(RawTransfers, PutsTheChunksBackTogetherAndGivesTheCallBackWithTheLast) {
  const Bytes body = every_byte((3 << 20) + 5);  // not a multiple of the chunk or of three
  // 1 << 20 leaves a remainder of 1 when divided by three, so every full chunk ends in "==" and
  // add() must trim two bytes before the next one. 3 << 19 divides evenly and its full chunks have
  // no padding. The last size sends the body in one chunk.
  for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{3} << 19, body.size()}) {
    RawTransfers transfers;
    auto id = transfers.begin(call_of(), body.size(), kStart);
    ASSERT_TRUE(id);
    std::optional<Invocation> done;
    for (std::size_t at = 0; at < body.size(); at += chunk) {
      ASSERT_FALSE(done) << "the call came back before its last chunk";
      auto step = transfers.add(*id, kPage, at, base64(body, at, std::min(chunk, body.size() - at)), kStart);
      ASSERT_TRUE(step) << step.error();
      done = std::move(*step);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->command, "save_blob");
    EXPECT_EQ(done->headers.at("x-name"), "a.bin");
    EXPECT_EQ(done->window_label, "main");
    ASSERT_TRUE(done->has_raw_body());
    EXPECT_EQ(std::get<Bytes>(done->payload), body) << chunk;
    EXPECT_EQ(transfers.open_count(), 0u);
    EXPECT_FALSE(transfers.add(*id, kPage, body.size(), "AAAA", kStart)) << "a finished transfer took a chunk";
  }
}

TEST(RawTransfers, RefusesABadChunkWithAClearErrorAndDropsTheTransfer) {
  const Bytes body = every_byte(13);
  struct Case {
    const char* name;
    std::string page;
    std::size_t at;
    std::string text;
    const char* error;
  };
  // Every row starts with 3 of 13 bytes received, so 10 are left. Eleven bytes encode to 16
  // characters, at most 12 bytes, which passes the first size check (10 + 2) and is caught after
  // decoding. Thirty bytes are refused before the body grows.
  const std::vector<Case> cases = {
      {"missing", kPage, 6, base64(body, 6, 6), "a chunk is missing (at byte 6, expected 3)"},
      {"duplicate", kPage, 0, base64(body, 0, 3), "a chunk sent twice (at byte 0, expected 3)"},
      {"one byte too many", kPage, 3, base64(every_byte(11), 0, 11),
       "a chunk runs past the body's end (10 bytes left)"},
      {"far too many", kPage, 3, base64(every_byte(30), 0, 30), "a chunk runs past the body's end (10 bytes left)"},
      {"not base64", kPage, 3, "AAA*", "a chunk is not base64"},
      {"empty", kPage, 3, "", "a chunk runs past the body's end (10 bytes left)"},
      {"another page", "zentrova-one://localhost/other.html", 3, base64(body, 3, 3),
       "the body transfer belongs to another page"},
  };
  for (const auto& c : cases) {
    RawTransfers transfers;
    auto id = transfers.begin(call_of(), body.size(), kStart);
    ASSERT_TRUE(id);
    ASSERT_TRUE(transfers.add(*id, kPage, 0, base64(body, 0, 3), kStart));
    auto refused = transfers.add(*id, c.page, c.at, c.text, kStart);
    ASSERT_FALSE(refused) << c.name;
    EXPECT_EQ(refused.error(), c.error) << c.name;
    EXPECT_EQ(transfers.open_count(), 0u) << c.name << ": the transfer was kept";
    // This chunk would have completed the body, so the error shows that the refusal before it
    // dropped the transfer.
    auto after = transfers.add(*id, kPage, 3, base64(body, 3, 10), kStart);
    ASSERT_FALSE(after) << c.name;
    EXPECT_EQ(after.error(), "unknown or finished body transfer") << c.name;
  }
  RawTransfers transfers;
  EXPECT_EQ(transfers.add(42, kPage, 0, "AAAA", kStart).error(), "unknown or finished body transfer");
}

TEST(RawTransfers, CapsWhatAWindowsOpenTransfersHoldTogether) {
  RawTransfers transfers(RawTransferLimits{.max_open_bytes = 100});
  EXPECT_EQ(transfers.begin(call_of(), 101, kStart).error(),
            "The body of save_blob is too large (101 bytes; at most 100 now)");
  // Room is counted by announced size, not by bytes received: 60 of 100 are taken before any chunk
  // arrives, so 41 is refused and 40 fits exactly.
  auto first = transfers.begin(call_of(), 60, kStart);
  ASSERT_TRUE(first);
  EXPECT_EQ(transfers.begin(call_of("upload"), 41, kStart).error(),
            "The body of upload is too large (41 bytes; at most 40 now)");
  EXPECT_TRUE(transfers.begin(call_of(), 40, kStart));
  EXPECT_FALSE(transfers.begin(call_of(), 0, kStart));
  // A finished transfer gives its room back.
  const Bytes body = every_byte(60);
  // The completed transfer is erased, which leaves 40 bytes open, so another 60 reaches the limit
  // again.
  ASSERT_TRUE(transfers.add(*first, kPage, 0, base64(body, 0, 60), kStart));
  EXPECT_TRUE(transfers.begin(call_of(), 60, kStart));
}

TEST(RawTransfers, FreesTransfersThePageLeft) {
  RawTransfers transfers(RawTransferLimits{.max_open_bytes = 100, .idle = std::chrono::seconds(30)});
  auto left = transfers.begin(call_of(), 30, kStart);
  auto busy = transfers.begin(call_of(), 30, kStart);
  ASSERT_TRUE(left && busy);
  // An accepted chunk restarts the idle time. At 30 seconds `left` has been idle for the full 30
  // and goes, while `busy` has been idle for 10 and stays.
  ASSERT_TRUE(transfers.add(*busy, kPage, 0, base64(every_byte(3), 0, 3), kStart + std::chrono::seconds(20)));
  EXPECT_EQ(transfers.drop_idle(kStart + std::chrono::seconds(29)), 0u);
  EXPECT_EQ(transfers.drop_idle(kStart + std::chrono::seconds(30)), 1u);
  EXPECT_EQ(transfers.open_count(), 1u);
  // Still the announced 30 bytes, although only 3 have arrived.
  EXPECT_EQ(transfers.open_bytes(), 30u);
  EXPECT_FALSE(transfers.add(*left, kPage, 0, "AAAA", kStart + std::chrono::seconds(31)));
  EXPECT_TRUE(transfers.add(*busy, kPage, 3, "AAAA", kStart + std::chrono::seconds(31)));
  transfers.clear();
  EXPECT_EQ(transfers.open_count(), 0u);
  EXPECT_EQ(transfers.open_bytes(), 0u);
}

}  // namespace
