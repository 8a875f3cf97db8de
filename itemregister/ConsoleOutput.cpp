#include "ConsoleOutput.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr UINT kWindows1252 = 1252;

} // namespace

ConsoleOutput::ConsoleOutput()
{
    // Fails for a file, a pipe and a missing handle alike: only a console is switched.
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
        return;
    }
    const UINT found = GetConsoleOutputCP();
    if (found != 0 && SetConsoleOutputCP(kWindows1252) != 0) {
        foundCodePage = found;
    }
}

ConsoleOutput::~ConsoleOutput()
{
    if (foundCodePage != 0) {
        SetConsoleOutputCP(foundCodePage);
    }
}

#else

#include "Utf8StreamBuf.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <langinfo.h>
#include <string>
#include <unistd.h>

namespace {

// Whether the user's locale (LC_ALL over LC_CTYPE over LANG, as the C library reads them) uses UTF-8.
// Only the character type category is set, and it is put back as it was: nothing else in the program
// depends on the locale.
bool localeUsesUtf8()
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    const bool utf8 =
        std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

} // namespace

ConsoleOutput::ConsoleOutput()
{
    if (isatty(STDOUT_FILENO) == 0 || !localeUsesUtf8()) {
        return;
    }
    converter = Utf8StreamBuf::open(std::cout.rdbuf());
    if (converter != nullptr) {
        original = std::cout.rdbuf(converter.get());
    }
}

ConsoleOutput::~ConsoleOutput()
{
    if (converter == nullptr) {
        return;
    }
    std::cout.flush();
    // Putting the buffer back clears the stream's state; a failure stays on record.
    const std::ios::iostate state = std::cout.rdstate();
    std::cout.rdbuf(original);
    std::cout.setstate(state);
}

#endif
