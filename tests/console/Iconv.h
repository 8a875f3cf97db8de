#pragma once

// The C library's own converter, which the console tests hold the program's conversion against.
#include <gtest/gtest.h>

#include <cstddef>
#include <iconv.h>
#include <optional>
#include <string>

// text converted by iconv from the character set source to the character set target, or none where
// iconv cannot convert it.
inline std::optional<std::string> convertedByIconv(const char* target, const char* source, std::string text)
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
