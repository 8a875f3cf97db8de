#include "Utf8StreamBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A target that keeps every call it gets, so a test can see how the text arrived.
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
    {"undefined byte", "\x81", "\xEF\xBF\xBD"},
    {"every undefined byte, between others",
     "a\x81\x8D\x8F\x90\x9D"
     "b",
     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
     "b"},
    {"a label of the transcript", "Antal enheder p\xE5 lager: 10\n", "Antal enheder p\xC3\xA5 lager: 10\n"},
    {"more than the buffer holds", std::string(1000, '\xE6') + "\x81",
     [] {
         std::string utf8;
         for (int i = 0; i < 1000; ++i) {
             utf8 += "\xC3\xA6";
         }
         return utf8 + "\xEF\xBF\xBD";
     }()},
};

std::unique_ptr<Utf8StreamBuf> openOn(std::streambuf* target)
{
    auto buffer = Utf8StreamBuf::open(target);
    EXPECT_NE(nullptr, buffer) << "the C library cannot convert from Windows-1252";
    return buffer;
}

} // namespace

TEST(Utf8StreamBuf, ConvertsWindows1252ToUtf8)
{
    for (const ConversionCase& conversion : kConversionCases) {
        std::stringbuf target;
        const auto buffer = openOn(&target);
        ASSERT_NE(nullptr, buffer);
        std::ostream out(buffer.get());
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
    const auto buffer = openOn(&target);
    ASSERT_NE(nullptr, buffer);
    std::ostream out(buffer.get());

    out << "Salgsv\xE6rdi: " << 30;
    EXPECT_TRUE(target.writes.empty());
    EXPECT_EQ(0, target.syncs);

    out << std::endl;
    EXPECT_EQ(std::vector<std::string>{"Salgsv\xC3\xA6rdi: 30\n"}, target.writes);
    EXPECT_EQ(1, target.syncs);
}

// Text still held when the buffer ends is passed on, not lost.
TEST(Utf8StreamBuf, PassesOnWhatIsLeftWhenItEnds)
{
    std::stringbuf target;
    {
        const auto buffer = openOn(&target);
        ASSERT_NE(nullptr, buffer);
        std::ostream out(buffer.get());
        out << "p\xE5";
    }
    EXPECT_EQ("p\xC3\xA5", target.str());
}

TEST(Utf8StreamBuf, RefusedWriteFailsTheStream)
{
    RefusingBuf target;
    const auto buffer = openOn(&target);
    ASSERT_NE(nullptr, buffer);
    std::ostream out(buffer.get());

    out << "Vare oversigt" << std::endl;
    EXPECT_TRUE(out.bad());

    // The same when the buffer is full before any flush.
    std::ostream more(buffer.get());
    more << std::string(1000, 'x');
    EXPECT_TRUE(more.bad());
}
