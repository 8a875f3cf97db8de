#include "UserLocale.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <string>

namespace {

// The first of the variables that is set and not empty, in the order the C library reads them for
// character types; empty when none is.
std::string_view userLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char first, char second) {
        return std::tolower(static_cast<unsigned char>(first)) ==
               std::tolower(static_cast<unsigned char>(second));
    });
}

} // namespace

bool posix::userLocaleUsesUtf8()
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        return localeNameCountsAsUtf8(userLocaleName());
    }
    const bool utf8 = codesetCountsAsUtf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

bool posix::codesetCountsAsUtf8(std::string_view codeset)
{
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
}

bool posix::localeNameCountsAsUtf8(std::string_view name)
{
    // A dot within the modifier starts no codeset.
    name = name.substr(0, name.find('@'));
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return name.empty() || name == "C" || name == "POSIX";
    }
    const std::string_view codeset = name.substr(dot + 1);
    return equalIgnoringCase(codeset, "UTF-8") || equalIgnoringCase(codeset, "UTF8");
}
