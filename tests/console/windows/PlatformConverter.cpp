// Windows' own converters, MultiByteToWideChar and WideCharToMultiByte.
#include "PlatformConverter.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Windows gives the undefined bytes the C1 control characters of the same number, which no defined
// byte maps to.
std::optional<char16_t> platformCharacter(unsigned char byte)
{
    constexpr UINT kWindows1252 = 1252;
    constexpr wchar_t kFirstC1Control = 0x80;
    constexpr wchar_t kLastC1Control = 0x9F;
    const char text = static_cast<char>(byte);
    wchar_t character = 0;
    if (MultiByteToWideChar(kWindows1252, 0, &text, 1, &character, 1) != 1) {
        ADD_FAILURE() << "MultiByteToWideChar failed on byte " << static_cast<int>(byte);
        return std::nullopt;
    }
    if (character >= kFirstC1Control && character <= kLastC1Control) {
        return std::nullopt;
    }
    return static_cast<char16_t>(character);
}

std::string platformUtf8(char16_t character)
{
    const auto wide = static_cast<wchar_t>(character);
    std::string utf8(4, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, nullptr);
    EXPECT_GT(size, 0) << "WideCharToMultiByte cannot write U+" << std::hex << character;
    utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    return utf8;
}
