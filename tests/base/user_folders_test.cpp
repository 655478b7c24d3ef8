// SPDX-License-Identifier: GPL-3.0-or-later
// The user's folders by the XDG base directory rules, which the table (in the config
// folder) and the songs' renderings (in the cache folder) both follow: a relative path
// in a variable, HOME included, is ignored, so that nothing moves with the folder the
// game was started from; and the path shown has no doubled slash.

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "environment.h"
#include "base/user_folders.h"

namespace quorvane {
namespace {

// The home the password database gives this user, for an unset or relative HOME.
std::string DatabaseHome() { return TidyPath(::getpwuid(::getuid())->pw_dir); }

struct FolderCase {
    const char* what;
    const char* xdg;   // XDG_CONFIG_HOME; none: unset
    const char* home;  // HOME; none: unset
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class XdgFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(XdgFolderTest, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    const test::Environment xdg("XDG_CONFIG_HOME", c.xdg);
    const test::Environment home("HOME", c.home);
    EXPECT_EQ(XdgFolder("XDG_CONFIG_HOME", ".config"), std::optional<std::string>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XdgFolderTest,
    testing::Values(FolderCase{"an absolute variable", "/var/cfg", "/home/ann", "/var/cfg"},
                    FolderCase{"unset", nullptr, "/home/ann", "/home/ann/.config"},
                    FolderCase{"empty", "", "/home/ann", "/home/ann/.config"},
                    FolderCase{"relative", "relcfg", "/home/ann", "/home/ann/.config"},
                    FolderCase{"relative with a dot", "./cfg", "/home/ann", "/home/ann/.config"},
                    FolderCase{"doubled and ending slashes", "/var//cfg/", "/home/ann", "/var/cfg"},
                    FolderCase{"a home with a slash at its end", nullptr, "/home/ann/", "/home/ann/.config"},
                    FolderCase{"the top of the disk for a home", nullptr, "/", "/.config"},
                    FolderCase{"HOME unset", nullptr, nullptr, DatabaseHome() + "/.config"},
                    FolderCase{"HOME relative", nullptr, "ann", DatabaseHome() + "/.config"}));

TEST(TidyPath, LeavesOneSlashBetweenNamesAndNoneAtTheEnd) {
    EXPECT_EQ(TidyPath("//.config/Quorvane"), "/.config/Quorvane");
    EXPECT_EQ(TidyPath("/a///b/"), "/a/b");
    EXPECT_EQ(TidyPath("/"), "/");
    EXPECT_EQ(TidyPath("rel/dir//"), "rel/dir");
    EXPECT_EQ(TidyPath(""), ".");
}

}  // namespace
}  // namespace quorvane
