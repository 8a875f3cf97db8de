#include "Utf8StreamBuf.h"

#include "Windows1252.h"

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

Utf8StreamBuf::Utf8StreamBuf(std::streambuf* target) : target(target)
{
    setp(text.data(), text.data() + text.size());
}

Utf8StreamBuf::~Utf8StreamBuf()
{
    passOn();
}

Utf8StreamBuf::int_type Utf8StreamBuf::overflow(int_type character)
{
    if (!passOn()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    return sputc(traits_type::to_char_type(character));
}

int Utf8StreamBuf::sync()
{
    return passOn() && target->pubsync() == 0 ? 0 : -1;
}

bool Utf8StreamBuf::passOn()
{
    // Room for a buffer full of the longest characters. Only the part written is passed on, so the
    // array needs no clearing first.
    std::array<char, kCapacity * kMaxUtf8Bytes> utf8;
    char* end = utf8.data();
    for (const char* byte = pbase(); byte != pptr(); ++byte) {
        end = encode(windows1252::toUnicode(*byte), end);
    }
    setp(text.data(), text.data() + text.size());

    const std::streamsize size = end - utf8.data();
    return size == 0 || target->sputn(utf8.data(), size) == size;
}
