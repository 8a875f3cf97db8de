// The UTF-8 that the sink writes of Windows-1252 text, and how it reaches its target.
#include "Utf8Sink.h"
#include "Windows1252.h"

#include "PlatformConverter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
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

// A target that takes nothing, like a full disk, and cannot be flushed.
class RefusingBuf : public std::streambuf {
protected:
    std::streamsize xsputn(const char* /*text*/, std::streamsize /*size*/) override { return 0; }
    int_type overflow(int_type /*character*/) override { return traits_type::eof(); }
    int sync() override { return -1; }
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
    {"a label of the transcript", "Antal enheder p\xE5 lager: 10\n", "Antal enheder p\xC3\xA5 lager: 10\n"},
    {"every undefined byte, between others",
     "a\x81\x8D\x8F\x90\x9D"
     "b",
     "a" + repeated("\xEF\xBF\xBD", 5) + "b"},
    {"as much as a write takes, each of three bytes", std::string(kConvertingCapacity, '\x80'),
     repeated("\xE2\x82\xAC", kConvertingCapacity)},
};

std::string written(const std::string& text)
{
    std::stringbuf target;
    Utf8Sink sink(&target);
    EXPECT_TRUE(sink.write(text));
    return target.str();
}

} // namespace

// Each of the 256 bytes arrives as the UTF-8 of its character in the table, as the platform writes
// it.
TEST(Utf8Sink, EveryByteArrivesAsItsCharacter)
{
    for (std::size_t byte = 0; byte < windows1252::kToUnicode.size(); ++byte) {
        EXPECT_EQ(platformUtf8(windows1252::kToUnicode.at(byte)),
                  written(std::string(1, static_cast<char>(byte))))
            << "byte 0x" << std::hex << byte;
    }
}

TEST(Utf8Sink, ConvertsWindows1252ToUtf8)
{
    for (const ConversionCase& conversion : kConversionCases) {
        EXPECT_EQ(conversion.utf8, written(conversion.windows1252)) << conversion.what;
    }
}

// A write reaches the target in one call, unflushed, and a text longer than a buffer holds whole, a
// call for each buffer's worth; a flush flushes the target; a target that refuses either fails them.
TEST(Utf8Sink, WritesInOneCallAndFlushesTheTarget)
{
    RecordingBuf target;
    Utf8Sink sink(&target);
    EXPECT_TRUE(sink.write("Salgsv\xE6rdi: 30\n"));
    EXPECT_EQ(std::vector<std::string>{"Salgsv\xC3\xA6rdi: 30\n"}, target.writes);
    EXPECT_EQ(0, target.syncs);
    EXPECT_TRUE(sink.flush());
    EXPECT_EQ(1, target.syncs);

    RecordingBuf pieces;
    Utf8Sink longer(&pieces);
    EXPECT_TRUE(
        longer.write(std::string(kConvertingCapacity, '\x80') + std::string(kConvertingCapacity, '\xE5')));
    EXPECT_EQ((std::vector<std::string>{repeated("\xE2\x82\xAC", kConvertingCapacity),
                                        repeated("\xC3\xA5", kConvertingCapacity)}),
              pieces.writes);

    RefusingBuf refusing;
    Utf8Sink refused(&refusing);
    EXPECT_FALSE(refused.write("Vare oversigt\n"));
    EXPECT_FALSE(refused.flush());
}
