#include "Console.h"

#include <iostream>
#include <utility>

#ifdef _WIN32

#include "ConsoleStreamBuf.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// A console gets Unicode; std::cout's own buffer is not needed for it.
std::unique_ptr<std::streambuf> openConverter(std::streambuf* /*target*/)
{
    // Fails for a file, a pipe and a missing handle alike: they get the bytes as they are.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode) == 0) {
        return nullptr;
    }
    return std::make_unique<ConsoleStreamBuf>(output);
}

} // namespace

#elif defined(__EMSCRIPTEN__)

#include "PageStreamBuf.h"
#include "Utf8StreamBuf.h"

namespace {

// A page shows UTF-8, whatever the locale.
std::unique_ptr<std::streambuf> openConverter(std::streambuf* target)
{
    return std::make_unique<Utf8StreamBuf>(target);
}

} // namespace

#else

#include "UserLocale.h"
#include "Utf8StreamBuf.h"

#include <unistd.h>

namespace {

// A UTF-8 terminal gets the text converted on its way to target.
std::unique_ptr<std::streambuf> openConverter(std::streambuf* target)
{
    if (isatty(STDOUT_FILENO) == 0 || !userLocaleUsesUtf8()) {
        return nullptr;
    }
    return std::make_unique<Utf8StreamBuf>(target);
}

} // namespace

#endif

Console::Console() : Console(std::cout, openConverter(std::cout.rdbuf()))
{
#ifdef __EMSCRIPTEN__
    // std::cin reads what the user types into the page.
    input = std::make_unique<PageStreamBuf>();
    originalInput = std::cin.rdbuf(input.get());
#endif
}

Console::Console(std::ostream& stream, std::unique_ptr<std::streambuf> converter)
    : stream(stream), converter(std::move(converter))
{
    if (this->converter != nullptr) {
        original = stream.rdbuf(this->converter.get());
    }
}

Console::~Console()
{
#ifdef __EMSCRIPTEN__
    std::cin.rdbuf(originalInput);
#endif
    if (converter == nullptr) {
        return;
    }
    stream.flush();
    // Putting the buffer back clears the stream's state; a failure stays on record.
    const std::ios::iostate state = stream.rdstate();
    stream.rdbuf(original);
    stream.setstate(state);
}
