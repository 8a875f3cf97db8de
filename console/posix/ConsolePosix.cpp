// Linux and the like: a terminal gets UTF-8 when the user's locale asks for it; input is read as it
// comes.
#include "ConsolePlatform.h"
#include "Utf8Sink.h"

#include "UserLocale.h"

#include <unistd.h>

std::unique_ptr<std::streambuf> platform::outputInFront(std::streambuf* target)
{
    if (isatty(STDOUT_FILENO) == 0 || !posix::userLocaleUsesUtf8()) {
        return nullptr;
    }
    return std::make_unique<Utf8StreamBuf>(Utf8Sink(target));
}

std::unique_ptr<std::streambuf> platform::inputInFront()
{
    return nullptr;
}
