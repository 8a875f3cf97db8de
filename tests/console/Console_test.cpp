#include "Console.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// What a converter got, kept by the test: the converter itself ends with the Console that owns
// it.
struct Record {
    std::string text;
    int syncs = 0;
    // Refuses every write, like a full disk, or only the flushes.
    bool refusing = false;
    bool refusingFlushes = false;
};

class RecordingConverter : public std::streambuf {
public:
    explicit RecordingConverter(Record& record) : record(record) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        if (record.refusing) {
            return 0;
        }
        record.text.append(text, static_cast<std::size_t>(size));
        return size;
    }
    int_type overflow(int_type character) override
    {
        if (record.refusing) {
            return traits_type::eof();
        }
        record.text += traits_type::to_char_type(character);
        return character;
    }
    int sync() override
    {
        ++record.syncs;
        return record.refusing || record.refusingFlushes ? -1 : 0;
    }

private:
    Record& record;
};

} // namespace

// While it lives, the stream writes through the converter, and std::cin reads as before, even where
// the platform's Console puts a buffer in front of it; at its end the converter is flushed and the
// stream has its own buffer back, in a good state.
TEST(Console, PutsTheConverterInFrontOfTheStreamWhileItLives)
{
    std::stringbuf own;
    std::ostream stream(&own);
    Record record;
    std::streambuf* const cinBuffer = std::cin.rdbuf();
    {
        const Console output(stream, std::make_unique<RecordingConverter>(record));
        EXPECT_NE(&own, stream.rdbuf());
        EXPECT_EQ(cinBuffer, std::cin.rdbuf());
        stream << "Vare oversigt";
        EXPECT_EQ(0, record.syncs);
    }
    EXPECT_EQ("Vare oversigt", record.text);
    EXPECT_EQ(1, record.syncs);
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_TRUE(stream.good());
    EXPECT_EQ("", own.str());
}

// A write that failed through the converter is still on record once the stream has its own buffer
// back, where the program's write check reads it.
TEST(Console, KeepsAWriteFailureOnRecord)
{
    std::stringbuf own;
    std::ostream stream(&own);
    Record record;
    record.refusing = true;
    {
        const Console output(stream, std::make_unique<RecordingConverter>(record));
        stream << "Vare oversigt" << std::flush;
        EXPECT_TRUE(stream.bad());
    }
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_TRUE(stream.bad());
}

namespace {

// A Console on stream, whose converter takes a write and then fails its last flush, as the Console
// ends.
void endWithAFailingLastFlush(std::ostream& stream)
{
    Record record;
    record.refusingFlushes = true;
    const Console output(stream, std::make_unique<RecordingConverter>(record));
    stream << "Destruct af  1004";
    EXPECT_TRUE(stream.good());
}

} // namespace

// A flush that fails only at the very end, as the Console ends, is on the stream's record too.
TEST(Console, KeepsAFailureOfTheLastFlushOnRecord)
{
    std::stringbuf own;
    std::ostream stream(&own);
    endWithAFailingLastFlush(stream);
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_TRUE(stream.bad());
}

// Its end never throws, whatever the stream's exception mask: the failure of the last flush is on
// record all the same.
TEST(ConsoleUnderExceptionMasks, NeverThrowsAtItsEnd)
{
    std::stringbuf own;
    std::ostream stream(&own);
    stream.exceptions(std::ios::badbit);
    EXPECT_NO_THROW(endWithAFailingLastFlush(stream));
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_TRUE(stream.bad());
}

// On a stream already in a state that its exception mask throws on, a Console still puts its
// converter in front, keeps the state and throws nothing; at its end the stream has its own buffer
// back, in that state.
TEST(ConsoleUnderExceptionMasks, StartsOnAStreamWhoseStateItsMaskThrowsOn)
{
    std::stringbuf own;
    std::ostream stream(&own);
    stream.exceptions(std::ios::failbit);
    try {
        stream.setstate(std::ios::failbit);
    } catch (const std::ios::failure&) {
        // The state stays set, as it would after a failed read that someone caught.
    }
    ASSERT_EQ(std::ios::failbit, stream.rdstate());
    Record record;
    {
        std::optional<Console> output;
        EXPECT_NO_THROW(output.emplace(stream, std::make_unique<RecordingConverter>(record)));
        EXPECT_NE(&own, stream.rdbuf());
        EXPECT_EQ(std::ios::failbit, stream.rdstate());
    }
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_EQ(std::ios::failbit, stream.rdstate());
}

// A buffer that someone else put in front of the converter and left there is theirs to take away:
// the Console's end leaves it where it is.
TEST(Console, TakesAwayOnlyTheBufferItPutInFront)
{
    std::stringbuf own;
    std::ostream stream(&own);
    Record record;
    std::stringbuf theirs;
    {
        const Console output(stream, std::make_unique<RecordingConverter>(record));
        stream.rdbuf(&theirs);
    }
    EXPECT_EQ(&theirs, stream.rdbuf());
    stream << "Vare oversigt";
    EXPECT_EQ("Vare oversigt", theirs.str());
    EXPECT_EQ("", own.str());
}

TEST(Console, WithoutAConverterLeavesTheStreamAlone)
{
    std::stringbuf own;
    std::ostream stream(&own);
    {
        const Console output(stream, nullptr);
        EXPECT_EQ(&own, stream.rdbuf());
        stream << "Vare oversigt";
    }
    EXPECT_EQ(&own, stream.rdbuf());
    EXPECT_EQ("Vare oversigt", own.str());
}

// Whichever constructor made it, a Console leaves std::cout and std::cin as it found them: each with
// its own buffer, in the state it had, here one that is not the default.
TEST(Console, PutsBackStdCoutAndStdCinAsItFoundThem)
{
    std::stringbuf own;
    std::ostream stream(&own);
    Record record;
    const std::array<std::function<void()>, 2> madeBy = {
        [] { const Console console; },
        [&] { const Console console(stream, std::make_unique<RecordingConverter>(record)); },
    };
    std::streambuf* const coutBuffer = std::cout.rdbuf();
    std::streambuf* const cinBuffer = std::cin.rdbuf();
    for (std::size_t made = 0; made < madeBy.size(); ++made) {
        std::cin.setstate(std::ios::eofbit);
        madeBy[made]();
        EXPECT_EQ(coutBuffer, std::cout.rdbuf()) << "Console " << made;
        EXPECT_EQ(std::ios::goodbit, std::cout.rdstate()) << "Console " << made;
        EXPECT_EQ(cinBuffer, std::cin.rdbuf()) << "Console " << made;
        EXPECT_EQ(std::ios::eofbit, std::cin.rdstate()) << "Console " << made;
        std::cin.clear();
    }
}
