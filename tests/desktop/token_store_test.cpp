/*
 * Checks how tokens are laid out in a secret store: up to 2000 bytes in one item, longer ones as
 * numbered pieces behind a "chunked:N" marker. The same tests run against the in-memory store and
 * the real keyring, looking both through the token functions and at the raw items. A further group
 * makes each write of a replacement fail in turn, and the last test reads an item back from
 * another process.
 */
#include "desktop/token_store.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "support/service_missing.hpp"
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "framework/text.hpp"
#include "platform/secret_store_libsecret.hpp"
#include "platform/secret_store_memory.hpp"

namespace {

using desktop::delete_token;
using desktop::read_token;
using desktop::store_token;

std::string repeat(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

struct TokenCase {
  const char* name;
  std::string value;
  friend void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }
};

// Values that round-trip: whole, at the piece size, just over it, long, and with
// two-, three- and four-byte characters cut by every piece boundary.
std::vector<TokenCase> token_cases() {
  // The kb100 case repeats a 21-byte unit 4877 times, 102417 bytes in all. The leading letters
  // shift where characters fall: four-byte characters alone fit 2000 exactly, but after one "z"
  // only 499 fit and the first piece ends at 1997. The marker-like values must come back as
  // ordinary text.
  return {
      {"bytes10", "0123456789"},
      {"bytes2000", std::string(2000, 'a')},
      {"bytes2001", std::string(2001, 'b')},
      {"kb100", repeat("eyJhbGciOiJIUzI1NiJ9.", 100 * 1024 / 21 + 1)},
      {"two_byte_odd", "x" + repeat("\xC3\xA9", 3000)},
      {"three_byte", repeat("\xE2\x82\xAC", 4000)},
      {"three_byte_shifted", "y" + repeat("\xE2\x82\xAC", 4000)},
      {"four_byte_1", "z" + repeat("\xF0\x9F\x98\x80", 2500)},
      {"four_byte_2", "zz" + repeat("\xF0\x9F\x98\x80", 2500)},
      {"four_byte_3", "zzz" + repeat("\xF0\x9F\x98\x80", 2500)},
      {"not_a_marker", "chunked:abc"},
      {"looks_like_a_marker", "chunked:2"},
      {"empty", ""},
  };
}

// ---- Pure splitting -------------------------------------------------------

TEST(SplitToken, PiecesAreWholeCharactersOfAtMostTheSize) {
  for (const auto& c : token_cases()) {
    auto pieces = desktop::split_token(c.value);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      auto p = pieces[i];
      EXPECT_LE(p.size(), desktop::kTokenPieceSize) << c.name;
      // A UTF-8 character has at most four bytes, so stepping back to its start gives up at most
      // three: every piece but the last holds 1997 to 2000 bytes.
      if (i + 1 < pieces.size()) {
        EXPECT_GE(p.size(), desktop::kTokenPieceSize - 3) << c.name;
      }
      EXPECT_TRUE(g_utf8_validate(p.data(), static_cast<gssize>(p.size()), nullptr)) << c.name;
      joined += p;
    }
    EXPECT_EQ(joined, c.value) << c.name;
  }
}

// In the last case, 1999 + 3 + 1997 makes 3999 bytes. The three-byte character would end at 2002,
// so it moves whole into the second piece, which then holds 3 + 1997 = 2000.
TEST(SplitToken, CountsTheActualPieces) {
  EXPECT_EQ(desktop::split_token(std::string(2000, 'a')).size(), 1u);
  EXPECT_EQ(desktop::split_token(std::string(2001, 'a')).size(), 2u);
  // 1999 ASCII bytes then a 3-byte character: the first piece stops before it.
  auto pieces = desktop::split_token(std::string(1999, 'a') + "\xE2\x82\xAC" + std::string(1997, 'a'));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 1999u);
  EXPECT_EQ(pieces[1].size(), 2000u);
}

// ---- Against each store ---------------------------------------------------

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SecretStore>()> make;
  bool needs_service;
  friend void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }
};

class TokenStore : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam().needs_service && !secret_service_running())
      SERVICE_MISSING() << "no Secret Service on the session bus (run under the test harness)";
    store_ = GetParam().make();
    // The keyring is shared with other processes, so the process id keeps parallel runs apart.
    service_ = concat("zentrova-one-test-", ::getpid());
  }
  void TearDown() override {
    // The store is null when SetUp stopped early. The accounts are the ones these tests write to,
    // and the result is dropped because deleting an absent token is an error.
    if (store_)
      for (const char* a : {"t", "u", "w"}) (void)delete_token(*store_, service_, a);
  }
  std::unique_ptr<SecretStore> store_;
  std::string service_;
};

TEST_P(TokenStore, RoundTripsEveryShapeOfValue) {
  // Every value goes to the same account, so each store also replaces the one before it, including
  // the 100 KB value by a much shorter one.
  for (const auto& c : token_cases()) {
    ASSERT_TRUE(store_token(*store_, service_, "t", c.value)) << c.name;
    auto got = read_token(*store_, service_, "t");
    ASSERT_TRUE(got) << c.name << ": " << got.error();
    // The outer result tells whether the read worked, the inner optional whether there was a token
    // at all; an empty token must still count as present.
    ASSERT_TRUE(*got) << c.name;
    EXPECT_EQ(**got, c.value) << c.name;
  }
}

TEST_P(TokenStore, LayoutIsWholeUpTo2000BytesThenPieces) {
  ASSERT_TRUE(store_token(*store_, service_, "t", std::string(2000, 'a')));
  EXPECT_EQ(**store_->read(service_, "t"), std::string(2000, 'a'));

  ASSERT_TRUE(store_token(*store_, service_, "t", std::string(2001, 'b')));
  // The account's own item now holds only the piece count; the 2001 bytes are split into 2000 and
  // 1.
  EXPECT_EQ(**store_->read(service_, "t"), "chunked:2");
  EXPECT_EQ(**store_->read(service_, "t#0"), std::string(2000, 'b'));
  EXPECT_EQ(**store_->read(service_, "t#1"), "b");
}

TEST_P(TokenStore, OverwriteLongShortLongLeavesNoStalePieces) {
  // At 2000 bytes a piece, 9000 bytes take five items (#0 to #4) and 4500 take three (#0 to #2).
  // The second long value must therefore clear #3 and #4, and the short one all five.
  std::string long1(9000, 'L'), short1 = "short", long2(4500, 'M');
  ASSERT_TRUE(store_token(*store_, service_, "t", long1));
  ASSERT_TRUE(store_token(*store_, service_, "t", short1));
  EXPECT_EQ(**read_token(*store_, service_, "t"), short1);
  EXPECT_FALSE(*store_->read(service_, "t#0"));
  ASSERT_TRUE(store_token(*store_, service_, "t", long1));
  ASSERT_TRUE(store_token(*store_, service_, "t", long2));
  EXPECT_EQ(**read_token(*store_, service_, "t"), long2);
  EXPECT_EQ(**store_->read(service_, "t"), "chunked:3");
  EXPECT_FALSE(*store_->read(service_, "t#3"));
  EXPECT_FALSE(*store_->read(service_, "t#4"));
}

TEST_P(TokenStore, NeverWrittenReadsNullAndDeleteIsRefused) {
  auto got = read_token(*store_, service_, "u");
  ASSERT_TRUE(got);
  // Reading an absent token succeeds with no value, while deleting one is an error.
  EXPECT_FALSE(*got);
  auto removed = delete_token(*store_, service_, "u");
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), kNoMatchingEntry);
}

TEST_P(TokenStore, DeleteRemovesEveryPieceIncludingLeftovers) {
  // Leftovers of an earlier, longer value beyond what the marker names.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(store_->write(service_, concat("w#", i), "old"));
  // The marker names two pieces but six exist, so a delete that trusted the count would leave w#2
  // to w#5 behind.
  ASSERT_TRUE(store_->write(service_, "w", "chunked:2"));
  ASSERT_TRUE(delete_token(*store_, service_, "w"));
  EXPECT_FALSE(*store_->read(service_, "w"));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(*store_->read(service_, concat("w#", i))) << i;
  EXPECT_FALSE(*read_token(*store_, service_, "w"));
}

TEST_P(TokenStore, MissingPieceIsTheMissingItemText) {
  // 5000 bytes make three pieces. With the middle one gone, the read has to fail and not return
  // the two remaining pieces joined together.
  ASSERT_TRUE(store_token(*store_, service_, "t", std::string(5000, 'x')));
  ASSERT_TRUE(store_->remove(service_, "t#1"));
  auto got = read_token(*store_, service_, "t");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), kNoMatchingEntry);
}

TEST_P(TokenStore, DeleteGivesUpOnAMarkerWithAnAbsurdCount) {
  // The count does not fit in 32 bits, and looping up to it would practically never end. The
  // delete still has to succeed and remove the one piece that exists.
  ASSERT_TRUE(store_->write(service_, "w", "chunked:99999999999"));
  ASSERT_TRUE(store_->write(service_, "w#0", "a"));
  ASSERT_TRUE(delete_token(*store_, service_, "w"));
  EXPECT_FALSE(*store_->read(service_, "w"));
  EXPECT_FALSE(*store_->read(service_, "w#0"));
}

INSTANTIATE_TEST_SUITE_P(Stores, TokenStore,
                         testing::Values(StoreKind{"Memory", [] { return std::make_unique<MemorySecretStore>(); },
                                                   false},
                                         StoreKind{"Keyring", [] { return make_libsecret_store(); }, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Writes that fail half way --------------------------------------------

struct Replacement {
  const char* name;
  std::string before;
  std::string after;
  friend void PrintTo(const Replacement& r, std::ostream* os) { *os << r.name; }
};

class TokenStoreHalfFailedWrite : public testing::TestWithParam<Replacement> {};

TEST_P(TokenStoreHalfFailedWrite, KeepsThePreviousValueReadable) {
  const auto& r = GetParam();
  // Count the writes a successful store makes, then fail each one in turn.
  MemorySecretStore probe;
  // The old value is stored first because the number of writes a replacement needs may depend on
  // what is already there; subtracting start leaves just the replacement's own writes.
  ASSERT_TRUE(store_token(probe, "s", "a", r.before));
  int start = probe.writes();
  ASSERT_TRUE(store_token(probe, "s", "a", r.after));
  int writes = probe.writes() - start;

  for (int k = 1; k <= writes; ++k) {
    MemorySecretStore store;
    ASSERT_TRUE(store_token(store, "s", "a", r.before));
    // Set after the old value is in place, so k picks a write of the replacement, with 1 being its
    // first.
    store.fail_write_number(k);
    auto stored = store_token(store, "s", "a", r.after);
    ASSERT_FALSE(stored) << "write " << k;
    EXPECT_EQ(stored.error(), MemorySecretStore::kInjectedFailure);
    auto got = read_token(store, "s", "a");
    ASSERT_TRUE(got) << "write " << k << ": " << got.error();
    // Holds for every k: until the replacement is complete, a reader must still get the whole old
    // value and never a mix of old and new pieces.
    EXPECT_EQ(**got, r.before) << "write " << k;
    // A later store and delete still clean up everything.
    store.fail_write_number(0);
    ASSERT_TRUE(store_token(store, "s", "a", r.after));
    EXPECT_EQ(**read_token(store, "s", "a"), r.after);
    ASSERT_TRUE(delete_token(store, "s", "a"));
    // Pieces left over from the failed attempt would show up here as extra items.
    EXPECT_EQ(store.item_count(), 0u) << "write " << k;
  }
}

// In pieces, the pairs go from whole to 4, 5 to 3, 2 to 5, and 5 to whole, so the replacement both
// grows and shrinks.
INSTANTIATE_TEST_SUITE_P(Table, TokenStoreHalfFailedWrite,
                         testing::Values(Replacement{"short_by_long", "old-token", std::string(7000, 'n')},
                                         Replacement{"long_by_long", std::string(9000, 'o'), std::string(5000, 'n')},
                                         Replacement{"long_by_longer", std::string(3000, 'o'), std::string(9000, 'n')},
                                         Replacement{"long_by_short", std::string(9000, 'o'), "new-token"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The keyring keeps values for the next launch ---------------------------

TEST(TokenStoreKeyring, AnotherProcessReadsTheStoredItem) {
  if (!secret_service_running()) SERVICE_MISSING() << "no Secret Service on the session bus";
  std::string service = concat("zentrova-one-relaunch-", ::getpid());
  {
    // This store is destroyed before the lookup, so the value has to come from the keyring and not
    // from an object still held here.
    auto store = make_libsecret_store();
    ASSERT_TRUE(store_token(*store, service, "zentrova-one:refreshToken", "refresh-abc"));
  }
  // A separate process (the next launch) finds the item by its two attributes.
  std::string command = concat("secret-tool lookup service ", service, " account zentrova-one:refreshToken");
  // The token is short enough to be stored whole, so looking up the account gives the token itself
  // and not a marker.
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[128] = {};
  // Leaves one byte of the zeroed buffer unused. The length n is used for the comparison, so even
  // an extra newline would fail it.
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  ::pclose(p);
  EXPECT_EQ(std::string(buf, n), "refresh-abc");
  auto store = make_libsecret_store();
  EXPECT_EQ(**read_token(*store, service, "zentrova-one:refreshToken"), "refresh-abc");
  // Keyring items outlive the process, so the test has to remove its own.
  EXPECT_TRUE(delete_token(*store, service, "zentrova-one:refreshToken"));
}

}  // namespace
