/*
 * Converts text to UTF-16 in a local array and writes it straight to the console, stopping at the
 * first piece that fails.
 */
#include "ConsoleSink.h"

#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <cerrno>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool ConsoleSink::write(std::string_view text)
{
    // A text of 600 characters goes out as pieces of 256, 256 and 88.
    return writeInPieces(text, [this](std::string_view piece) { return writePiece(piece); });
}

bool ConsoleSink::writePiece(std::string_view piece)
{
    // One byte is one character, and each takes one UTF-16 unit: as many as a piece holds.
    std::array<wchar_t, kConvertingCapacity> wide;
    // Relies on writeInPieces to keep the piece within wide: its length is not checked here.
    const auto* end = std::transform(piece.begin(), piece.end(), wide.begin(), [](char byte) {
        return static_cast<wchar_t>(windows1252::toUnicode(byte));
    });
    const auto size = static_cast<DWORD>(end - wide.data());
    DWORD written = 0;
    const bool complete =
        WriteConsoleW(console, wide.data(), size, &written, nullptr) != 0 && written == size;
    if (!complete) {
        errno = GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO;
    }
    return complete;
}
