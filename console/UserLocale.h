#pragma once

#include <string_view>

// Whether the user's locale for character types uses UTF-8. The locale is the one that the C library
// reads from LC_ALL over LC_CTYPE over LANG. Where the C library cannot load it (a name passed over
// ssh to a machine that never generated it, a minimal container), its name still says what the user
// asked for, and decides. Leaves the program's own locale as it was.
bool userLocaleUsesUtf8();

// Whether a locale name names the UTF-8 codeset: the part after the dot and before any "@modifier" is
// UTF-8, in any case, with or without the hyphen ("da_DK.UTF-8", "da_DK.utf8", "en_US.UTF-8@euro").
bool localeNameIsUtf8(std::string_view name);
