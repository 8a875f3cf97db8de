// The table of Windows-1252 against the platform's own converter, byte by byte: glibc's iconv on
// Linux, MultiByteToWideChar on Windows.
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The character of a byte, or none where Windows finds the byte undefined: it gives those the C1
// control characters of the same number, which no defined byte maps to.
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

} // namespace

#else

#include "Iconv.h"

namespace {

// The character of a byte, or none where iconv finds the byte undefined.
std::optional<char16_t> platformCharacter(unsigned char byte)
{
    const std::optional<std::string> utf16 =
        convertedByIconv("UTF-16LE", "WINDOWS-1252", std::string(1, static_cast<char>(byte)));
    if (!utf16 || utf16->size() != 2) {
        return std::nullopt;
    }
    const auto low = static_cast<unsigned char>((*utf16)[0]);
    const auto high = static_cast<unsigned char>((*utf16)[1]);
    return static_cast<char16_t>(low | (high << 8U));
}

} // namespace

#endif

// Every defined byte is the platform's character; the five undefined ones, which the platform does not
// convert, are the replacement character.
TEST(Windows1252, EveryByteIsThePlatformsCharacter)
{
    int undefined = 0;
    for (std::size_t byte = 0; byte < windows1252::kToUnicode.size(); ++byte) {
        const std::optional<char16_t> expected = platformCharacter(static_cast<unsigned char>(byte));
        if (!expected) {
            ++undefined;
        }
        EXPECT_EQ(expected.value_or(windows1252::kReplacement), windows1252::kToUnicode.at(byte))
            << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(5, undefined);
    EXPECT_EQ(u'\u00E5', windows1252::toUnicode('\xE5'));
}
