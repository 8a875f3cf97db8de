/*
 * Pins down when a locale counts as UTF-8: first by its name, then by its codeset's name, and last
 * through the locale that the environment selects. The name cases are rows of a table. The last
 * test puts LC_ALL in place before it asks, and a guard object restores the variable even when an
 * assertion ends the test early.
 */
#include "posix/UserLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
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
    // No character set named: the terminal behind them is UTF-8 in practice.
    {"", true},
    {"C", true},
    {"POSIX", true},
    {"da_DK", false},
    {"UTF-8", false},
    {"da_DK@euro", false},
    {"da_DK@euro.UTF-8", false},
    {"da_DK.ISO-8859-1", false},
    {"C.ISO-8859-1", false},
    {"da_DK.UTF-16", false},
    {"da_DK.UTF-8x", false},
    {"da_DK.UTF_8", false},
    {"da_DK.", false},
};

// Sets an environment variable for as long as it lives, then puts back what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name(name)
    {
        // The value is copied, since setenv may invalidate what getenv returned.
        if (const char* found = std::getenv(name)) {
            previous = found;
        }
        setenv(name, value, 1);
    }
    ~EnvironmentVariable()
    {
        // Unset and empty stay apart: an empty old value is set again, a missing one is removed.
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

} // namespace

TEST(UserLocale, NameCountsAsUtf8WhenItsCodesetIsOrItNamesNone)
{
    for (const NameCase& row : kNameCases) {
        EXPECT_EQ(row.utf8, posix::localeNameCountsAsUtf8(row.name)) << '"' << row.name << '"';
    }
}

TEST(UserLocale, CodesetOfTheCLocaleCountsAsUtf8)
{
    EXPECT_TRUE(posix::codesetCountsAsUtf8("UTF-8"));
    EXPECT_TRUE(posix::codesetCountsAsUtf8("ANSI_X3.4-1968"));
    EXPECT_FALSE(posix::codesetCountsAsUtf8("ISO-8859-1"));
    // Spelling is exact here, though a locale name may say utf8.
    EXPECT_FALSE(posix::codesetCountsAsUtf8("utf8"));
    EXPECT_FALSE(posix::codesetCountsAsUtf8(""));
}

// The check loads the user's locale to read its codeset, and then puts the program's own back.
TEST(UserLocale, LeavesTheProgramsLocaleAsItWas)
{
    const locale_t installed = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(nullptr, installed) << "the C.UTF-8 locale is not installed here";
    freelocale(installed);
    const EnvironmentVariable locale("LC_ALL", "C.UTF-8");
    // Passing null only queries; starting from C, a C.UTF-8 left behind would show below.
    ASSERT_STREQ("C", std::setlocale(LC_CTYPE, nullptr));

    EXPECT_TRUE(posix::userLocaleUsesUtf8());
    EXPECT_STREQ("C", std::setlocale(LC_CTYPE, nullptr));
}
