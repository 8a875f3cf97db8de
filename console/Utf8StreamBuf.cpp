#include "Utf8StreamBuf.h"

#include <cerrno>
#include <cstring>

namespace {

// U+FFFD, for the five bytes that Windows-1252 leaves undefined.
constexpr std::array<char, 3> kReplacement = {'\xEF', '\xBF', '\xBD'};

// What iconv_open returns when it has no such conversion: the C library's (iconv_t)-1.
const auto kNoConverter = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)

} // namespace

std::unique_ptr<Utf8StreamBuf> Utf8StreamBuf::open(std::streambuf* target)
{
    const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    if (converter == kNoConverter) {
        return nullptr;
    }
    return std::unique_ptr<Utf8StreamBuf>(new Utf8StreamBuf(target, converter));
}

Utf8StreamBuf::Utf8StreamBuf(std::streambuf* target, iconv_t converter) : target(target), converter(converter)
{
    setp(text.data(), text.data() + text.size());
}

Utf8StreamBuf::~Utf8StreamBuf()
{
    passOn();
    iconv_close(converter);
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
    // Only the part that iconv fills is passed on, so the array needs no clearing first.
    std::array<char, kCapacity * kMaxUtf8Bytes> utf8;
    char* input = pbase();
    auto inputLeft = static_cast<std::size_t>(pptr() - pbase());
    char* output = utf8.data();
    std::size_t outputLeft = utf8.size();
    setp(text.data(), text.data() + text.size());

    // One byte is one character, so a stop short of the end can only be an undefined byte: there is
    // always room for the rest.
    while (iconv(converter, &input, &inputLeft, &output, &outputLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ) {
            return false;
        }
        std::memcpy(output, kReplacement.data(), kReplacement.size());
        output += kReplacement.size();
        outputLeft -= kReplacement.size();
        ++input;
        --inputLeft;
    }

    const std::streamsize size = output - utf8.data();
    return size == 0 || target->sputn(utf8.data(), size) == size;
}
