#include "ConsoleStreamBuf.h"

#include <algorithm>
#include <cerrno>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr UINT kWindows1252 = 1252;

// Windows maps the five bytes that Windows-1252 leaves undefined to the C1 control characters, which
// no defined byte maps to; they are shown as U+FFFD instead, as on Linux.
constexpr wchar_t kFirstC1Control = 0x80;
constexpr wchar_t kLastC1Control = 0x9F;
constexpr wchar_t kReplacement = 0xFFFD;

} // namespace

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
    return sputc(traits_type::to_char_type(character));
}

int ConsoleStreamBuf::sync()
{
    return passOn() ? 0 : -1;
}

bool ConsoleStreamBuf::passOn()
{
    const auto size = static_cast<int>(pptr() - pbase());
    setp(text.data(), text.data() + text.size());
    if (size == 0) {
        return true;
    }

    // One byte is one character, and each takes one UTF-16 unit.
    std::array<wchar_t, kCapacity> wide;
    const int length =
        MultiByteToWideChar(kWindows1252, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    std::replace_if(
        wide.begin(), wide.begin() + std::max(length, 0),
        [](wchar_t character) { return character >= kFirstC1Control && character <= kLastC1Control; },
        kReplacement);

    DWORD written = 0;
    const bool complete =
        length == size &&
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(length), &written, nullptr) != 0 &&
        written == static_cast<DWORD>(length);
    if (!complete) {
        // Where the program's write check reads the reason, as for a file.
        errno = GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO;
    }
    return complete;
}
