// A web page: it shows UTF-8, whatever the locale, and std::cin reads what the user types into it.
#include "ConsolePlatform.h"

#include "PageStreamBuf.h"
#include "Utf8StreamBuf.h"

std::unique_ptr<std::streambuf> outputInFront(std::streambuf* target)
{
    return std::make_unique<Utf8StreamBuf>(target);
}

std::unique_ptr<std::streambuf> inputInFront()
{
    return std::make_unique<PageStreamBuf>();
}
