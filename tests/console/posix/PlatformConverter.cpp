// The C library's iconv: glibc's on Linux, musl's in a web build.
#include "PlatformConverter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iconv.h>

namespace {

// text converted by iconv from the character set source to the character set target, or none where
// iconv cannot convert it.
std::optional<std::string> convertedByIconv(const char* target, const char* source, std::string text)
{
    const iconv_t converter = iconv_open(target, source);
    if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        ADD_FAILURE() << "the C library cannot convert from " << source << " to " << target;
        return std::nullopt;
    }
    // Room for any character set's longest form of each character.
    constexpr std::size_t kMostBytesACharacter = 4;
    std::string converted((text.size() + 1) * kMostBytesACharacter, '\0');
    char* input = text.data();
    std::size_t inputLeft = text.size();
    char* output = converted.data();
    std::size_t outputLeft = converted.size();
    const std::size_t result = iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    converted.resize(converted.size() - outputLeft);
    return converted;
}

} // namespace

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

std::string platformUtf8(char16_t character)
{
    const std::string utf16 = {static_cast<char>(character & 0xFFU), static_cast<char>(character >> 8U)};
    const std::optional<std::string> utf8 = convertedByIconv("UTF-8", "UTF-16LE", utf16);
    EXPECT_TRUE(utf8.has_value()) << "iconv cannot write U+" << std::hex << character;
    return utf8.value_or("");
}
