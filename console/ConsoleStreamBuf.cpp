/*
 * Collects characters in a fixed array and writes them to a Windows console as UTF-16. A full
 * array, a flush and destruction all go through passOn, which converts the text, empties the array
 * and tells whether the console took all of it.
 */
#include "ConsoleStreamBuf.h"

#include "Windows1252.h"

#include <algorithm>
#include <cerrno>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

ConsoleStreamBuf::ConsoleStreamBuf(void* console) : console(console)
{
    setp(text.data(), text.data() + text.size());
}

ConsoleStreamBuf::~ConsoleStreamBuf()
{
    passOn();
}

ConsoleStreamBuf::int_type ConsoleStreamBuf::overflow(int_type character)
{
    if (!passOn()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    // passOn has just emptied the array, so this stores the character without coming back here.
    return sputc(traits_type::to_char_type(character));
}

int ConsoleStreamBuf::sync()
{
    return passOn() ? 0 : -1;
}

bool ConsoleStreamBuf::passOn()
{
    // One byte is one character, and each takes one UTF-16 unit.
    std::array<wchar_t, kCapacity> wide;
    const auto* end = std::transform(pbase(), pptr(), wide.begin(), [](char byte) {
        return static_cast<wchar_t>(windows1252::toUnicode(byte));
    });
    // Emptied before the write, so text that the console refuses is dropped, not sent again at the
    // next flush.
    setp(text.data(), text.data() + text.size());
    const auto size = static_cast<DWORD>(end - wide.data());
    if (size == 0) {
        return true;
    }

    DWORD written = 0;
    const bool complete =
        WriteConsoleW(console, wide.data(), size, &written, nullptr) != 0 && written == size;
    if (!complete) {
        // Where the program's write check reads the reason, as for a file.
        errno = GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO;
    }
    return complete;
}
