// The table of Windows-1252 against the platform's own converter, byte by byte.
#include "Windows1252.h"

#include "PlatformConverter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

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
