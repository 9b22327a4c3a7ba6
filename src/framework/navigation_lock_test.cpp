/*
 * Checks the navigation verdicts with one table of requests, all judged against the same page
 * origin. Each row gives a target, how the request came about and the expected verdict, and runs
 * as a test of its own. Several rows differ only in the kind of request, which pins down that the
 * same URL may be treated differently.
 */
#include <gtest/gtest.h>

#include "framework/navigation_lock.hpp"

namespace {

// The port is part of the origin, so the rows on 4101 count as foreign.
constexpr const char* kOwn = "http://localhost:4100";

struct NavCase {
  const char* name;
  const char* target;
  NavigationKind kind;
  NavigationVerdict want;
  // Lets GoogleTest print the row's name in place of the raw bytes of the struct.
  friend void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationLock : public testing::TestWithParam<NavCase> {};

TEST_P(NavigationLock, KeepsTheWindowOnItsOwnOrigin) {
  EXPECT_EQ(judge_navigation(GetParam().target, kOwn, GetParam().kind), GetParam().want);
}

using K = NavigationKind;
using V = NavigationVerdict;
// Port 4101 is dropped when scripted but opened externally when clicked, and the own page is shown
// except when it asks for a new window. Names must be unique and use only letters, digits and
// underscores, because the last argument turns them into test names.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationLock,
    testing::Values(NavCase{"own_page", "http://localhost:4100/", K::Scripted, V::Show},
                    NavCase{"own_page_clicked", "http://localhost:4100/x?y", K::UserInitiated, V::Show},
                    NavCase{"own_host_upper_case", "http://LOCALHOST:4100/", K::Scripted, V::Show},
                    NavCase{"own_page_new_window", "http://localhost:4100/", K::NewWindow, V::Drop},
                    NavCase{"other_port", "http://localhost:4101/", K::Scripted, V::Drop},
                    NavCase{"other_port_clicked", "http://localhost:4101/", K::UserInitiated, V::OpenExternally},
                    NavCase{"web_link_clicked", "https://example.org/a", K::UserInitiated, V::OpenExternally},
                    NavCase{"web_redirect_by_script", "https://example.org/a", K::Scripted, V::Drop},
                    NavCase{"new_window_web", "https://example.org/a", K::NewWindow, V::OpenExternally},
                    NavCase{"mailto", "mailto:a@example.org", K::UserInitiated, V::OpenExternally},
                    NavCase{"tel", "tel:+441234", K::NewWindow, V::OpenExternally},
                    NavCase{"file_drop", "file:///home/a/secret.txt", K::UserInitiated, V::Drop},
                    NavCase{"javascript", "javascript:alert(1)", K::UserInitiated, V::Drop},
                    NavCase{"custom_scheme", "zentrova-one://channel/c1", K::NewWindow, V::Drop},
                    NavCase{"empty_frame", "about:blank", K::Scripted, V::Show},
                    NavCase{"own_blob", "blob:http://localhost:4100/5f1c", K::Scripted, V::Show},
                    NavCase{"foreign_blob", "blob:https://example.org/5f1c", K::Scripted, V::Drop},
                    NavCase{"hostless_https", "https:", K::UserInitiated, V::Drop}),
    [](const auto& info) { return info.param.name; });

}  // namespace
