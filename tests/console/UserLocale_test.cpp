/*
 * Checks localeNameIsUtf8 against a table of names: true only where the part after the dot, up to
 * any @, is UTF-8 or utf8 in whatever case.
 */
#include "UserLocale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct NameCase {
    const char* name;
    bool utf8;
};

const std::vector<NameCase> kNameCases = {
    {"da_DK.UTF-8", true},
    {"da_DK.utf8", true},
    {"da_DK.Utf-8", true},
    {"C.UTF-8", true},
    {"en_US.UTF-8@euro", true},
    {"de_DE.utf8@", true},
    {"", false},
    {"C", false},
    {"POSIX", false},
    {"da_DK", false},
    {"UTF-8", false},
    {"da_DK@euro", false},
    {"da_DK@euro.UTF-8", false},
    {"da_DK.ISO-8859-1", false},
    {"da_DK.UTF-16", false},
    {"da_DK.UTF-8x", false},
    {"da_DK.UTF_8", false},
    {"da_DK.", false},
};

} // namespace

TEST(UserLocale, NameIsUtf8WhenItsCodesetIs)
{
    for (const NameCase& row : kNameCases) {
        // The quotes keep the empty name visible in a failure message.
        EXPECT_EQ(row.utf8, localeNameIsUtf8(row.name)) << '"' << row.name << '"';
    }
}
