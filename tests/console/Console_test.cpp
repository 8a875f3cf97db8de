#include "Console.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// What a converter got, kept by the test: the converter itself ends with the Console that owns
// it.
struct Record {
    std::string text;
    int syncs = 0;
    // Refuses every write, like a full disk.
    bool refusing = false;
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
        return 0;
    }

private:
    Record& record;
};

} // namespace

// While it lives, the stream writes through the converter; at its end the converter is flushed and the
// stream has its own buffer back, in a good state.
TEST(Console, PutsTheConverterInFrontOfTheStreamWhileItLives)
{
    std::stringbuf own;
    std::ostream stream(&own);
    Record record;
    {
        const Console output(stream, std::make_unique<RecordingConverter>(record));
        EXPECT_NE(&own, stream.rdbuf());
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
