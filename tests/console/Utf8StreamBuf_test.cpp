#include "Utf8StreamBuf.h"
#include "Windows1252.h"

#include "Iconv.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A target that keeps every call it gets, so that a test can see how the text arrived.
class RecordingBuf : public std::streambuf {
public:
    std::vector<std::string> writes;
    int syncs = 0;

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        writes.emplace_back(text, static_cast<std::size_t>(size));
        return size;
    }
    int_type overflow(int_type character) override
    {
        writes.emplace_back(1, traits_type::to_char_type(character));
        return character;
    }
    int sync() override
    {
        ++syncs;
        return 0;
    }
};

// A target that takes nothing, like a full disk.
class RefusingBuf : public std::streambuf {
protected:
    std::streamsize xsputn(const char* /*text*/, std::streamsize /*size*/) override { return 0; }
    int_type overflow(int_type /*character*/) override { return traits_type::eof(); }
};

// Each time as many UTF-8 bytes as the character takes.
std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

struct ConversionCase {
    const char* what;
    std::string windows1252;
    std::string utf8;
};

const std::vector<ConversionCase> kConversionCases = {
    {"ASCII unchanged", "Varenr: 1001\n", "Varenr: 1001\n"},
    {"a with ring", "p\xE5", "p\xC3\xA5"},
    {"ae", "Salgsv\xE6rdi", "Salgsv\xC3\xA6rdi"},
    {"euro sign", "\x80", "\xE2\x82\xAC"},
    {"Y with diaeresis", "\x9F", "\xC5\xB8"},
    {"y with diaeresis", "\xFF", "\xC3\xBF"},
    {"NUL", std::string(1, '\0'), std::string(1, '\0')},
    {"DEL, the last of ASCII", "\x7F", "\x7F"},
    {"every undefined byte, between others",
     "a\x81\x8D\x8F\x90\x9D"
     "b",
     "a" + repeated("\xEF\xBF\xBD", 5) + "b"},
    {"a label of the transcript", "Antal enheder p\xE5 lager: 10\n", "Antal enheder p\xC3\xA5 lager: 10\n"},
    {"more than the buffer holds", std::string(1000, '\xE6') + "\x81",
     repeated("\xC3\xA6", 1000) + "\xEF\xBF\xBD"},
};

// The UTF-8 of a character as the C library's iconv writes it, an encoder that the buffer does not
// share.
std::string utf8ByIconv(char16_t character)
{
    const std::string utf16 = {static_cast<char>(character & 0xFFU), static_cast<char>(character >> 8U)};
    const std::optional<std::string> utf8 = convertedByIconv("UTF-8", "UTF-16LE", utf16);
    EXPECT_TRUE(utf8.has_value()) << "iconv cannot write U+" << std::hex << character;
    return utf8.value_or("");
}

} // namespace

// Each of the 256 bytes arrives as the UTF-8 of its character in the table.
TEST(Utf8StreamBuf, EveryByteArrivesAsItsCharacter)
{
    for (std::size_t byte = 0; byte < windows1252::kToUnicode.size(); ++byte) {
        std::stringbuf target;
        Utf8StreamBuf buffer(&target);
        std::ostream out(&buffer);
        out << static_cast<char>(byte) << std::flush;
        EXPECT_EQ(utf8ByIconv(windows1252::kToUnicode.at(byte)), target.str())
            << "byte 0x" << std::hex << byte;
    }
}

TEST(Utf8StreamBuf, ConvertsWindows1252ToUtf8)
{
    for (const ConversionCase& conversion : kConversionCases) {
        std::stringbuf target;
        Utf8StreamBuf buffer(&target);
        std::ostream out(&buffer);
        out << conversion.windows1252 << std::flush;
        EXPECT_TRUE(out.good()) << conversion.what;
        EXPECT_EQ(conversion.utf8, target.str()) << conversion.what;
    }
}

// Nothing reaches the target before the flush; then the whole line does, in one call, and the target
// is flushed after it.
TEST(Utf8StreamBuf, FlushPassesTheTextOnInOneWrite)
{
    RecordingBuf target;
    Utf8StreamBuf buffer(&target);
    std::ostream out(&buffer);

    out << "Salgsv\xE6rdi: " << 30;
    EXPECT_TRUE(target.writes.empty());
    EXPECT_EQ(0, target.syncs);

    out << std::endl;
    EXPECT_EQ(std::vector<std::string>{"Salgsv\xC3\xA6rdi: 30\n"}, target.writes);
    EXPECT_EQ(1, target.syncs);
}

// A line of 256 characters, as long as the buffer promises to hold, still reaches the target in one
// write, the first time and every time after, also when each of its characters takes three UTF-8
// bytes.
TEST(Utf8StreamBuf, LineAsLongAsTheBufferHoldsIsOneWrite)
{
    constexpr std::size_t kPromisedLine = 256;
    for (const auto& [byte, utf8] : {std::pair<char, std::string>{'x', "x"}, {'\x80', "\xE2\x82\xAC"}}) {
        RecordingBuf target;
        Utf8StreamBuf buffer(&target);
        std::ostream out(&buffer);
        const std::string line(kPromisedLine, byte);
        out << line << std::flush << line << std::flush;
        EXPECT_TRUE(out.good());
        const std::string converted = repeated(utf8, kPromisedLine);
        EXPECT_EQ((std::vector<std::string>{converted, converted}), target.writes) << utf8;
    }
}

// Text still held when the buffer ends is passed on, not lost.
TEST(Utf8StreamBuf, PassesOnWhatIsLeftWhenItEnds)
{
    std::stringbuf target;
    {
        Utf8StreamBuf buffer(&target);
        std::ostream out(&buffer);
        out << "p\xE5";
    }
    EXPECT_EQ("p\xC3\xA5", target.str());
}

TEST(Utf8StreamBuf, RefusedWriteFailsTheStream)
{
    RefusingBuf target;
    Utf8StreamBuf buffer(&target);
    std::ostream out(&buffer);

    out << "Vare oversigt" << std::endl;
    EXPECT_TRUE(out.bad());

    // The same when the buffer is full before any flush.
    std::ostream more(&buffer);
    more << std::string(1000, 'x');
    EXPECT_TRUE(more.bad());
}
