// Linux: a terminal gets UTF-8 when the user's locale asks for it; input is read as it comes.
#include "ConsolePlatform.h"

#include "UserLocale.h"
#include "Utf8StreamBuf.h"

#include <unistd.h>

std::unique_ptr<std::streambuf> outputInFront(std::streambuf* target)
{
    if (isatty(STDOUT_FILENO) == 0 || !userLocaleUsesUtf8()) {
        return nullptr;
    }
    return std::make_unique<Utf8StreamBuf>(target);
}

std::unique_ptr<std::streambuf> inputInFront()
{
    return nullptr;
}
