#pragma once

#include <array>
#include <cstddef>

// The 256 characters of Windows-1252, by byte, as Unicode code points, as the Unicode Consortium's
// mapping of the code page gives them (MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT): ASCII, the 27
// characters of 0x80-0x9F, and Latin-1 from 0xA0 on. The five bytes that the code page leaves
// undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, are shown as U+FFFD, the replacement character. Every
// code point is in the Basic Multilingual Plane, so each is one UTF-16 unit, and at most three UTF-8
// bytes.
namespace windows1252 {

constexpr char16_t kReplacement = u'\uFFFD';

namespace detail {

constexpr std::size_t kFirstOfRange = 0x80;
constexpr std::array<char16_t, 32> kRange80To9F = {
    u'\u20AC',    kReplacement, u'\u201A', u'\u0192', u'\u201E', u'\u2026',    u'\u2020', u'\u2021',
    u'\u02C6',    u'\u2030',    u'\u0160', u'\u2039', u'\u0152', kReplacement, u'\u017D', kReplacement,
    kReplacement, u'\u2018',    u'\u2019', u'\u201C', u'\u201D', u'\u2022',    u'\u2013', u'\u2014',
    u'\u02DC',    u'\u2122',    u'\u0161', u'\u203A', u'\u0153', kReplacement, u'\u017E', u'\u0178',
};

constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const bool inRange = byte >= kFirstOfRange && byte < kFirstOfRange + kRange80To9F.size();
        table[byte] = inRange ? kRange80To9F[byte - kFirstOfRange] : static_cast<char16_t>(byte);
    }
    return table;
}

} // namespace detail

// The character of each byte.
inline constexpr std::array<char16_t, 256> kToUnicode = detail::makeTable();

constexpr char16_t toUnicode(char byte)
{
    return kToUnicode[static_cast<unsigned char>(byte)];
}

} // namespace windows1252
