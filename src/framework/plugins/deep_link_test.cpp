/*
 * Covers the two steps a link goes through: choosing links among the launch arguments, and
 * rewriting a URL into its normal form. The filter is tested on whole argument lists, the
 * normaliser with a table of inputs and expected outputs. An expected value of nullopt means that
 * the URL must be refused.
 */
#include <gtest/gtest.h>

#include "framework/plugins/deep_link_plugin.hpp"
#include "framework/plugins/deep_link_url.hpp"

namespace {

TEST(DeepLinkFilter, KeepsOnlyLinksOfOurSchemeInArgumentOrder) {
  // The near misses each fail the plain prefix test in one way: upper case, a leading space, a
  // single slash. The normaliser would accept all three, so the filter is the stricter step.
  std::vector<std::string> args = {"/usr/bin/zentrova-one",   "zentrova-one://channel/c1/message/m1",
                                   "ZENTROVA-ONE://upper",    "--flag",
                                   "/home/a/file.txt",        " zentrova-one://leading-space",
                                   "zentrova-one:/one-slash", "zentrova-one://project/p1/task/t9"};
  EXPECT_EQ(keep_links(args, "zentrova-one://"),
            (std::vector<std::string>{"zentrova-one://channel/c1/message/m1", "zentrova-one://project/p1/task/t9"}));
}

TEST(DeepLinkFilter, NoLinkKeepsNothing) {
  // The result is an empty list, not an error, when the program is started without a link.
  EXPECT_TRUE(keep_links({"/usr/bin/zentrova-one", "--automation"}, "zentrova-one://").empty());
}

struct UrlCase {
  const char* name;
  std::string in;
  // Compared as an optional, so a refused URL and one that yields some text can't be confused.
  std::optional<std::string> want;
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }
};

class NormaliseUrl : public testing::TestWithParam<UrlCase> {};

// Compares the full output text, so a change in escaping, letter case or slashes fails the row
// even if the URL would still mean the same.
TEST_P(NormaliseUrl, SerialisesAsTheUrlStandardDoes) { EXPECT_EQ(normalise_url(GetParam().in), GetParam().want); }

// In "dot_segments" the path /a/./b/../c keeps a, skips the dot, adds b, removes it again and adds
// c, giving /a/c. In "trailing_dotdot" a is removed but the closing slash stays. "escapes_kept"
// shows that %2F does not split a segment, so the dots before it are not a parent step. "port"
// drops leading zeros, and 99999 is refused for exceeding 65535. The non-ASCII row expects one
// escape for each UTF-8 byte.
INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseUrl,
    testing::Values(UrlCase{"plain", "zentrova-one://channel/c1/message/m1", "zentrova-one://channel/c1/message/m1"},
                    UrlCase{"scheme_lowered", "Zentrova-One://Channel/C1", "zentrova-one://Channel/C1"},
                    UrlCase{"dot_segments", "zentrova-one://h/a/./b/../c", "zentrova-one://h/a/c"},
                    UrlCase{"dots_past_root", "zentrova-one://h/../../x", "zentrova-one://h/x"},
                    UrlCase{"encoded_dots", "zentrova-one://h/a/%2E%2e/b", "zentrova-one://h/b"},
                    UrlCase{"trailing_dotdot", "zentrova-one://h/a/..", "zentrova-one://h/"},
                    UrlCase{"space_in_path", "zentrova-one://h/m 2", "zentrova-one://h/m%202"},
                    UrlCase{"query_kept", "zentrova-one://hrms/integrations?status=error&reason=a b",
                            "zentrova-one://hrms/integrations?status=error&reason=a%20b"},
                    UrlCase{"fragment", "zentrova-one://h/p#x y", "zentrova-one://h/p#x%20y"},
                    UrlCase{"non_ascii", "zentrova-one://h/caf\xc3\xa9", "zentrova-one://h/caf%C3%A9"},
                    UrlCase{"escapes_kept", "zentrova-one://h/..%2F..%2Fx", "zentrova-one://h/..%2F..%2Fx"},
                    UrlCase{"tabs_removed_and_trimmed", "  zentrova-one://h/a\tb\n  ", "zentrova-one://h/ab"},
                    UrlCase{"host_only", "zentrova-one://social", "zentrova-one://social"},
                    // Without a host, a path that resolves to "//..." keeps a "/." so it never reads back as a host.
                    UrlCase{"no_host_empty_first_segment", "zentrova-one:/.//channel/c1",
                            "zentrova-one:/.//channel/c1"},
                    UrlCase{"no_host_encoded_dot", "zentrova-one:/%2e//channel", "zentrova-one:/.//channel"},
                    UrlCase{"no_host_dotdot", "zentrova-one:/a/..//channel", "zentrova-one:/.//channel"},
                    UrlCase{"no_host_plain_path", "zentrova-one:/channel/c1", "zentrova-one:/channel/c1"},
                    UrlCase{"port", "zentrova-one://h:0080/x", "zentrova-one://h:80/x"},
                    UrlCase{"bad_port", "zentrova-one://h:99999/x", std::nullopt},
                    UrlCase{"forbidden_host", "zentrova-one://a b/x", std::nullopt},
                    UrlCase{"no_scheme", "channel/c1", std::nullopt}, UrlCase{"empty", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
