#pragma once

#include <string_view>

namespace posix {

// Whether a terminal of the user's gets UTF-8: whether the locale for character types that the C
// library reads from the environment uses UTF-8 or names no character set. Where the C library can
// load that locale, its codeset decides (codesetCountsAsUtf8); where it cannot, its name does
// (localeNameCountsAsUtf8), the name being the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty. Leaves the program's own locale as it was.
bool userLocaleUsesUtf8();

// UTF-8, and ANSI_X3.4-1968, the codeset of the C and POSIX locales, which name no character set.
bool codesetCountsAsUtf8(std::string_view codeset);

// A name language[_territory][.codeset][@modifier] whose codeset is UTF-8 in any case, with or
// without the hyphen; with no codeset, C, POSIX and the empty name, which name no character set.
bool localeNameCountsAsUtf8(std::string_view name);

} // namespace posix
