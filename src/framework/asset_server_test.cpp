/*
 * Checks the asset server at two levels. Most lookup, nonce and policy tests run serve_asset_from
 * over a small table compressed at test time, so each expected body is known exactly; the
 * EmbeddedAssets tests then apply the same rules to the table built into the program, where
 * expectations are computed from its rows. Nonces differ on every request, so pages are compared
 * with the nonces masked, and the nonces are read from the body to be matched against the policy.
 */
#include "framework/asset_server.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "support/service_missing.hpp"
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <regex>
#include <set>

#include "framework/asset_table.hpp"
#include "framework/content_security_policy.hpp"

namespace {

// The order style, script, style matters: the policy tests pick nonces by index, with 0 and 2 for
// styles and 1 for the script.
const std::string kPage =
    "<html><head><style nonce=\"__ZO_STYLE_NONCE__\">body{}</style>"
    "<script nonce=\"__ZO_SCRIPT_NONCE__\" src=\"/assets/app.js\"></script></head>"
    "<body><div id=\"root\"></div><i nonce=\"__ZO_STYLE_NONCE__\"></i></body></html>";

// A small asset table made at test time, laid out like the generated one.
class FixtureTable {
 public:
  explicit FixtureTable(std::vector<std::pair<std::string, std::string>> files) {
    // Gives the rows the path order that the embedded table is also checked for, and makes the
    // script hashes follow that order.
    std::sort(files.begin(), files.end());
    for (auto& [path, content] : files) {
      paths_.push_back(path);
      std::vector<std::uint8_t> packed(BrotliEncoderMaxCompressedSize(content.size()) + 16);
      // Holds the buffer's capacity before the call and the compressed length after it, which is
      // what the resize needs.
      std::size_t n = packed.size();
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                            reinterpret_cast<const std::uint8_t*>(content.data()), &n, packed.data());
      packed.resize(n);
      // Swaps in bytes that do not decompress while the row still claims 14 bytes of content. The
      // lookup therefore finds the row, fails to unpack it and has to go on to the next key.
      if (path == "/broken.js") packed.assign({0xde, 0xad, 0xbe, 0xef});
      // The offset is the blob's size before this file is appended, so the row has to be added
      // before the insert below.
      rows_.push_back({paths_.back(), blob_.size(), packed.size(), content.size()});
      blob_.insert(blob_.end(), packed.begin(), packed.end());
      // Built from the path rather than the content, so an expected policy can be written out by
      // hand. "/broken.js" gets one too, since only the extension counts.
      if (path.ends_with(".js")) hashes_text_.push_back("'sha256-fixture-" + path + "'");
    }
    for (const auto& h : hashes_text_) hashes_.push_back(h);
    // Taken after the last insert, because a growing vector may move its bytes. A copy of the
    // fixture would still point at the blob of the original.
    table_.blob = blob_.data();
    table_.rows = rows_;
    table_.script_hashes = hashes_;
  }
  const AssetTable& table() const { return table_; }

 private:
  // A deque leaves its elements in place on push_back, so the views in hashes_ stay valid; short
  // strings in a growing vector would move along with their characters.
  std::deque<std::string> paths_, hashes_text_;
  std::vector<std::uint8_t> blob_;
  std::vector<AssetRow> rows_;
  std::vector<std::string_view> hashes_;
  AssetTable table_;
};

// Built on first use and then shared read-only by the tests. The names cover each fallback:
// "/about.html" for the added suffix, "/docs/index.html" for the directory page and "/index.html"
// for everything else.
const FixtureTable& fixture() {
  static const FixtureTable t({
      {"/index.html", kPage},
      {"/about.html", "about page"},
      {"/docs/index.html", "docs page"},
      {"/assets/app.js", "console.log('app')"},
      {"/assets/app.css", "body{color:red}"},
      {"/broken.js", "never readable"},
      {"/with space.svg", "<svg/>"},
      {"/sounds/tone.mp3", "ID3"},
      {"/empty.txt", ""},
  });
  return t;
}

std::string body_of(const ServedAsset& s) { return {s.body.begin(), s.body.end()}; }

PolicySettings settings(StyleNonces mode = StyleNonces::kOmit) { return {{"http://localhost:3000"}, mode}; }

// Returns the values of one directive without its name: "style-src" on "default-src 'self';
// style-src 'self'" gives "'self'". A directive that is not there gives "<absent>", which shows up
// plainly in a failed comparison.
std::string directive(const std::string& policy, std::string_view name) {
  std::size_t start = 0;
  while (start <= policy.size()) {
    auto end = policy.find("; ", start);
    auto part = policy.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The added space demands the whole name, so "style-src" does not match a part that starts
    // with "style-src-elem".
    if (part.starts_with(std::string(name) + " ")) return part.substr(name.size() + 1);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return "<absent>";
}

// Lists the nonces in document order, which lets a test tell by position which element carries
// which nonce. An empty attribute counts and gives an empty string.
std::vector<std::string> nonces_in(const std::string& body) {
  std::vector<std::string> out;
  std::regex re("nonce=\"([^\"]*)\"");
  for (std::sregex_iterator it(body.begin(), body.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// Pages are compared with their nonces masked out.
std::string without_nonces(const std::string& body) {
  return std::regex_replace(body, std::regex("nonce=\"[^\"]*\""), "nonce=\"\"");
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string masked_page() { return without_nonces(kPage); }

struct LookupCase {
  const char* name;
  // A std::string and not a C string, because one case carries a raw NUL in the middle.
  std::string target;
  std::string want;  // the body served, "<page>" for the HTML page with nonces masked
};

class AssetLookup : public testing::TestWithParam<LookupCase> {};

// The status is 200 even for unknown names, since the fixture has "/index.html" as the last key to
// try.
TEST_P(AssetLookup, AnswersFromTheTableRulesOnly) {
  const auto& c = GetParam();
  auto served = serve_asset_from(fixture().table(), c.target, settings());
  EXPECT_EQ(served.status, 200);
  if (c.want == "<page>")
    EXPECT_EQ(without_nonces(body_of(served)), masked_page());
  else
    EXPECT_EQ(body_of(served), c.want);
  EXPECT_EQ(served.cache_control, "no-cache");
}

// "/docs" misses as "/docs" and "/docs.html" and hits "/docs/index.html". The dot-dot and
// encoded-slash targets are plain keys without a row, so they end at the page. "/assets/app.js%00"
// decodes to a name one byte longer than the script's and misses it. The raw NUL case needs its
// explicit length of 16: 14 characters of path, the NUL and the "x". Neither it nor the target
// with a space parses as a URL, so each is looked up whole.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetLookup,
    testing::Values(LookupCase{"root", "/", "<page>"}, LookupCase{"index", "/index.html", "<page>"},
                    LookupCase{"empty_target", "", "<page>"},
                    LookupCase{"script", "/assets/app.js", "console.log('app')"},
                    LookupCase{"query_dropped", "/assets/app.js?v=1&x=%2F", "console.log('app')"},
                    LookupCase{"fragment_dropped", "/assets/app.css#top", "body{color:red}"},
                    LookupCase{"absolute_form", "http://localhost:4123/assets/app.js?v=2", "console.log('app')"},
                    LookupCase{"html_suffix", "/about", "about page"}, LookupCase{"dir_index", "/docs", "docs page"},
                    LookupCase{"percent_space", "/with%20space.svg", "<svg/>"},
                    LookupCase{"nested", "/sounds/tone.mp3", "ID3"}, LookupCase{"empty_file", "/empty.txt", ""},
                    LookupCase{"unknown_route", "/channels/c1/thread/9", "<page>"},
                    LookupCase{"dot_dot", "/../../../../etc/passwd", "<page>"},
                    LookupCase{"dot_dot_encoded", "/..%2F..%2F..%2Fetc%2Fpasswd", "<page>"},
                    LookupCase{"encoded_slash_is_decoded_into_a_table_key", "/assets%2Fapp.js", "console.log('app')"},
                    LookupCase{"absolute_file_path", "/%2Fetc%2Fhostname", "<page>"},
                    LookupCase{"nul_encoded", "/assets/app.js%00", "<page>"}, LookupCase{"nul_alone", "/%00", "<page>"},
                    LookupCase{"raw_nul_does_not_parse", std::string("/assets/app.js\0x", 16), "<page>"},
                    LookupCase{"space_does_not_parse", "/assets/app.js x", "<page>"},
                    LookupCase{"double_slash_drops_one", "//assets/app.js", "<page>"},
                    LookupCase{"bad_percent_kept", "/%zz%4", "<page>"},
                    LookupCase{"huge", "/" + std::string(64 * 1024, 'a'), "<page>"},
                    LookupCase{"huge_encoded", "/" + repeated("%2F", 64 * 1024 / 3), "<page>"},
                    LookupCase{"broken_stream_counts_as_missing", "/broken.js", "<page>"}),
    [](const auto& info) { return info.param.name; });

TEST(AssetServer, MissingPageAfterAllFallbacksIs500WithEmptyBody) {
  // Without "/index.html" the last candidate fails too, which is the one way to reach the 500
  // answer. "/assets/other.js" shows that a neighbour in the same directory does not help.
  FixtureTable no_page({std::pair<std::string, std::string>{"/assets/app.js", "x"}});
  for (auto target : {"/", "/nothing", "/assets/other.js"}) {
    auto served = serve_asset_from(no_page.table(), target, settings());
    EXPECT_EQ(served.status, 500) << target;
    EXPECT_TRUE(served.body.empty()) << target;
    EXPECT_FALSE(served.content_security_policy) << target;
  }
}

// The body of "/about" is plain text, yet it is served as HTML with a policy: type and policy
// follow the path of the row found, "/about.html", and not the content.
TEST(AssetServer, ContentTypeByExtensionAndPolicyOnlyOnThePage) {
  struct Case {
    const char* target;
    const char* type;
    bool policy;
  };
  for (auto c : {Case{"/", "text/html", true}, Case{"/about", "text/html", true},
                 Case{"/assets/app.js", "text/javascript", false}, Case{"/assets/app.css", "text/css", false},
                 Case{"/with%20space.svg", "image/svg+xml", false}, Case{"/sounds/tone.mp3", "audio/mpeg", false},
                 Case{"/empty.txt", "text/plain", false}}) {
    auto served = serve_asset_from(fixture().table(), c.target, settings());
    EXPECT_EQ(served.content_type, c.type) << c.target;
    EXPECT_EQ(served.content_security_policy.has_value(), c.policy) << c.target;
    EXPECT_EQ(served.cache_control, "no-cache") << c.target;
  }
}

// Two requests with three placeholders each must give six different values, so a nonce reused
// within a page or across requests makes the set smaller.
TEST(AssetServer, EveryPlaceholderGetsItsOwnNonceEveryRequest) {
  auto first = serve_asset_from(fixture().table(), "/", settings());
  auto second = serve_asset_from(fixture().table(), "/", settings());
  auto a = nonces_in(body_of(first)), b = nonces_in(body_of(second));
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  std::set<std::string> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  EXPECT_EQ(all.size(), 6u);
  for (const auto& n : all) {
    // 128 bits at 6 bits a character need 22 characters when there is no padding.
    EXPECT_GE(n.size(), 22u);
    EXPECT_EQ(n.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
  }
  EXPECT_EQ(body_of(first).find("__ZO_"), std::string::npos);
}

// Browsers ignore 'unsafe-inline' in a directive that also lists a nonce or a hash. Leaving the
// style nonces out of style-src is therefore what lets styles added at run time apply, even though
// the elements still carry theirs.
TEST(AssetServer, SoundFormKeepsRuntimeStylesWorking) {
  auto served = serve_asset_from(fixture().table(), "/", settings(StyleNonces::kOmit));
  auto nonces = nonces_in(body_of(served));  // style, script, style
  const auto& policy = *served.content_security_policy;
  EXPECT_EQ(directive(policy, "style-src"), "'self' 'unsafe-inline'");
  EXPECT_EQ(directive(policy, "script-src"),
            "'self' 'sha256-fixture-/assets/app.js' 'sha256-fixture-/broken.js' 'nonce-" + nonces[1] + "'");
}

TEST(AssetServer, AnnouncedStyleNoncesAreExactlyThoseOfThisResponse) {
  auto served = serve_asset_from(fixture().table(), "/", settings(StyleNonces::kAnnounce));
  auto nonces = nonces_in(body_of(served));
  const auto& policy = *served.content_security_policy;
  // Both style nonces appear in page order, and the script's nonce must stay out of this
  // directive; the next check holds the reverse for script-src.
  EXPECT_EQ(directive(policy, "style-src"),
            "'self' 'unsafe-inline' 'nonce-" + nonces[0] + "' 'nonce-" + nonces[2] + "'");
  EXPECT_EQ(directive(policy, "script-src"),
            "'self' 'sha256-fixture-/assets/app.js' 'sha256-fixture-/broken.js' 'nonce-" + nonces[1] + "'");
}

// Calls the policy builder directly with fixed hashes and nonces, so the full text can be
// compared, order and separators included. The nonces y1 and y2 are given but must not show up
// under kOmit.
TEST(ContentSecurityPolicy, ElevenDirectivesInOrder) {
  std::string_view hashes[] = {"'sha256-A='", "'sha256-B='"};
  PageSources page{hashes, {"s1"}, {"y1", "y2"}};
  PolicySettings sound{{"http://localhost:3000", "ws://localhost:3000"}, StyleNonces::kOmit, {"https://files.test"}};
  EXPECT_EQ(build_content_security_policy(sound, page),
            "default-src 'self'; object-src 'none'; script-src 'self' 'sha256-A=' 'sha256-B=' 'nonce-s1'; "
            "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; media-src 'self' blob: https://files.test; "
            "connect-src 'self' blob: ipc: http://localhost:3000 ws://localhost:3000; font-src 'self'; "
            "frame-ancestors 'none'; base-uri 'self'; form-action 'self'");
  // With no hosts configured, connect-src and media-src shrink to their built-in sources, without
  // a trailing space.
  PolicySettings announce{{}, StyleNonces::kAnnounce};
  EXPECT_EQ(directive(build_content_security_policy(announce, page), "style-src"),
            "'self' 'unsafe-inline' 'nonce-y1' 'nonce-y2'");
  EXPECT_EQ(directive(build_content_security_policy(announce, page), "connect-src"), "'self' blob: ipc:");
  EXPECT_EQ(directive(build_content_security_policy(announce, page), "media-src"), "'self' blob:");
}

// --- the table compiled into this build ------------------------------------

std::string sha256_source(const Bytes& data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, data.data(), data.size());
  // CSP hash sources are commonly written in standard Base64 with padding, unlike the URL-safe
  // nonces: 32 digest bytes become 44 characters, and the length macro adds room for the closing
  // NUL.
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

TEST(EmbeddedAssets, TableIsSortedAndEveryRowDecompresses) {
  const auto& table = embedded_assets();
  EXPECT_TRUE(std::is_sorted(table.rows.begin(), table.rows.end(),
                             [](const AssetRow& a, const AssetRow& b) { return a.path < b.path; }));
  for (const auto& row : table.rows) {
    EXPECT_TRUE(row.path.starts_with("/")) << row.path;
    // Compares addresses, not contents. Two rows with the same path would pass the sort check, but
    // find can return only one of them, so the other fails here.
    EXPECT_EQ(table.find(row.path), &row);
    auto served = serve_asset_from(table, row.path, app_policy_settings());
    EXPECT_EQ(served.status, 200) << row.path;
    // Nonces are longer than their placeholders, so an HTML body may outgrow its row. For other
    // rows the size also helps tell the row's own content from the "/index.html" fallback, which
    // answers 200 as well.
    if (!row.path.ends_with(".html")) {
      EXPECT_EQ(served.body.size(), row.size) << row.path;
    }
  }
}

TEST(EmbeddedAssets, PolicyListsExactlyTheHashesOfTheTablesScripts) {
  const auto& table = embedded_assets();
  if (!table.find("/index.html")) SERVICE_MISSING() << "this build embeds no web client";
  std::vector<std::string> want;
  for (const auto& row : table.rows) {
    if (!row.path.ends_with(".js")) continue;
    auto served = serve_asset_from(table, row.path, app_policy_settings());
    EXPECT_EQ(served.content_type, "text/javascript");
    EXPECT_FALSE(served.content_security_policy);
    // Hashes the body as served, after decompression, because those are the bytes a browser
    // hashes.
    want.push_back(sha256_source(served.body));
  }
  // The expected list is in order of the hash text, not of the script paths, so the table has to
  // keep its hashes sorted that way.
  std::sort(want.begin(), want.end());
  std::string script_src = "'self'";
  for (const auto& h : want) script_src += " " + h;
  auto page = serve_asset("/");
  ASSERT_TRUE(page.content_security_policy);
  // Only the beginning is compared, since the page's script nonces follow the hashes and change
  // with each request.
  EXPECT_EQ(directive(*page.content_security_policy, "script-src").substr(0, script_src.size()), script_src);
  EXPECT_EQ(directive(*page.content_security_policy, "style-src"), "'self' 'unsafe-inline'");
  // The configured flavour's service origins, each once (the flavour test checks them per flavour).
  std::string connect = "'self' blob: ipc:";
  // Drops repeated hosts while the string keeps the order of first appearance: a, b, a becomes "a
  // b".
  std::set<std::string_view> seen;
  for (auto host : configured_connect_hosts())
    if (seen.insert(host).second) connect += " " + std::string(host);
  EXPECT_EQ(directive(*page.content_security_policy, "connect-src"), connect);
  std::string media = "'self' blob:";
  for (auto host : configured_media_hosts()) media += " " + std::string(host);
  EXPECT_EQ(directive(*page.content_security_policy, "media-src"), media);
}

TEST(EmbeddedAssets, OurOwnImagesAndSoundsAreServedByKind) {
  if (!embedded_assets().find("/index.html")) SERVICE_MISSING() << "this build embeds no web client";
  struct Case {
    const char* target;
    const char* type;
  };
  // A missing file would still get status 200 through the page fallback. The content type and the
  // absent policy are what prove that the image or sound itself was found.
  for (auto c : {Case{"/Zentrova%20One.svg", "image/svg+xml"}, Case{"/Zentrova%20One-Splash-logo.svg", "image/svg+xml"},
                 Case{"/Splash-background.png", "image/png"}, Case{"/sounds/notification-sound.mp3", "audio/mpeg"}}) {
    auto served = serve_asset(c.target);
    EXPECT_EQ(served.status, 200) << c.target;
    EXPECT_EQ(served.content_type, c.type) << c.target;
    EXPECT_FALSE(served.content_security_policy) << c.target;
  }
}

TEST(EmbeddedAssets, RootAndIndexServeTheSamePageWithFreshNonces) {
  if (!embedded_assets().find("/index.html")) SERVICE_MISSING() << "this build embeds no web client";
  // "/no/such/view" has no row of its own and reaches the page through the last candidate, as a
  // route known only to the client would.
  auto root = serve_asset("/"), index = serve_asset("/index.html"), other = serve_asset("/no/such/view");
  EXPECT_EQ(without_nonces(body_of(root)), without_nonces(body_of(index)));
  EXPECT_EQ(without_nonces(body_of(root)), without_nonces(body_of(other)));
  auto a = nonces_in(body_of(root)), b = nonces_in(body_of(index));
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(root.content_type, "text/html");
}

// Resident bytes of this process's mapping that holds `p` (/proc/self/smaps).
std::size_t resident_bytes_of_mapping_at(const void* p) {
  // Walks the smaps listing, where each mapping has an address line followed by its fields. The
  // result is 0 when the file cannot be read or no mapping holds the address.
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    // Both numbers must parse: a field such as "Anonymous:" begins with a valid hex digit but has
    // no "-" after it, so it yields one match at most.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {  // a mapping's first line
      // The end address is exclusive, so an address on the border belongs to the following
      // mapping.
      inside = from <= at && at < to;
      continue;
    }
    std::size_t kib = 0;
    if (inside && std::sscanf(line.c_str(), "Rss: %zu kB", &kib) == 1) return kib * 1024;
  }
  return 0;
}

// Serving every row first reads the whole blob into memory, which gives the release something to
// let go of and keeps the bodies for comparison afterwards.
TEST(EmbeddedAssets, ServedPagesAreLetGoOfAndTheSameBytesServedAgain) {
  const auto& table = embedded_assets();
  if (!table.find("/index.html")) SERVICE_MISSING() << "this build embeds no web client";
  std::size_t blob_size = 0;
  std::vector<ServedAsset> first;
  for (const auto& row : table.rows) {
    // The furthest end of a row, offset plus compressed size, gives the blob's length without
    // assuming that rows and blob share one order.
    blob_size = std::max(blob_size, row.offset + row.compressed_size);
    first.push_back(serve_asset(row.path));
  }
  const std::size_t before = resident_bytes_of_mapping_at(table.blob);
  ASSERT_GE(before, blob_size);
  // Has an effect only because the loop above went through serve_asset, which sets the flag;
  // serve_asset_from would leave it clear and nothing would be released.
  release_served_asset_pages();
  const std::size_t after = resident_bytes_of_mapping_at(table.blob);
  // The mapping may hold more than the blob, so the drop is measured and not the remainder. With a
  // blob of 10 MB and 14 MB resident before, at most 5 MB may remain: nine tenths of the blob must
  // be gone.
  EXPECT_LE(after + blob_size * 9 / 10, before) << "resident before " << before << ", after " << after;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].path.ends_with(".html")) continue;  // fresh nonces every time
    // Reads the released pages again, so equal bodies show that only resident memory was given up
    // and not the content.
    EXPECT_EQ(serve_asset(table.rows[i].path).body, first[i].body) << table.rows[i].path;
  }
}

}  // namespace
