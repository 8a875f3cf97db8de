// A web page: it shows UTF-8, whatever the locale, and std::cin reads what the user types into it.
#include "ConsolePlatform.h"
#include "Utf8Sink.h"

#include "PageStreamBuf.h"

std::unique_ptr<std::streambuf> platform::outputInFront(std::streambuf* target)
{
    return std::make_unique<Utf8StreamBuf>(Utf8Sink(target));
}

std::unique_ptr<std::streambuf> platform::inputInFront()
{
    return std::make_unique<PageStreamBuf>();
}
