#include "Utf8Sink.h"

#include "Windows1252.h"

#include <array>
#include <cstddef>

namespace {

// Every character of Windows-1252, and the replacement character, takes at most three UTF-8 bytes.
constexpr std::size_t kMaxUtf8Bytes = 3;

constexpr char16_t kLargestOneByte = 0x7F;
constexpr char16_t kLargestTwoBytes = 0x7FF;
constexpr unsigned kLeadOfTwo = 0xC0;
constexpr unsigned kLeadOfThree = 0xE0;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kSixBits = 0x3F;
constexpr unsigned kBitsPerContinuation = 6;

// Writes the UTF-8 bytes of a character of the Basic Multilingual Plane at out; returns the byte
// after them.
char* encode(char16_t character, char* out)
{
    const unsigned value = character;
    if (character <= kLargestOneByte) {
        *out++ = static_cast<char>(value);
    } else if (character <= kLargestTwoBytes) {
        *out++ = static_cast<char>(kLeadOfTwo | (value >> kBitsPerContinuation));
        *out++ = static_cast<char>(kContinuation | (value & kSixBits));
    } else {
        *out++ = static_cast<char>(kLeadOfThree | (value >> (2 * kBitsPerContinuation)));
        *out++ = static_cast<char>(kContinuation | ((value >> kBitsPerContinuation) & kSixBits));
        *out++ = static_cast<char>(kContinuation | (value & kSixBits));
    }
    return out;
}

} // namespace

bool Utf8Sink::write(std::string_view text)
{
    return writeInPieces(text, [this](std::string_view piece) { return writePiece(piece); });
}

bool Utf8Sink::writePiece(std::string_view piece)
{
    // Room for a buffer full of the longest characters, which is as much as a piece holds. Only the
    // part written is passed on, so the array needs no clearing first.
    std::array<char, kConvertingCapacity * kMaxUtf8Bytes> utf8;
    char* end = utf8.data();
    for (const char byte : piece) {
        end = encode(windows1252::toUnicode(byte), end);
    }
    const std::streamsize size = end - utf8.data();
    return target->sputn(utf8.data(), size) == size;
}

bool Utf8Sink::flush()
{
    return target->pubsync() == 0;
}
