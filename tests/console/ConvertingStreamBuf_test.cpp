// The buffering that every converting buffer shares, against a sink that keeps what it is handed.
#include "ConvertingStreamBuf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a sink was handed, kept by the test: the sink itself is the buffer's.
struct Record {
    std::vector<std::string> writes;
    int flushes = 0;
    // Refuses every write, like a full disk, or every flush.
    bool refusingWrites = false;
    bool refusingFlushes = false;
};

class RecordingSink {
public:
    explicit RecordingSink(Record& record) : record(&record) {}

    bool write(std::string_view text)
    {
        record->writes.emplace_back(text);
        return !record->refusingWrites;
    }
    bool flush()
    {
        ++record->flushes;
        return !record->refusingFlushes;
    }

private:
    Record* record;
};

using RecordingStreamBuf = ConvertingStreamBuf<RecordingSink>;

} // namespace

// Nothing reaches the sink before the flush; then the whole line does, in one write, and the sink
// flushes after it.
TEST(ConvertingStreamBuf, FlushHandsTheTextOnInOneWrite)
{
    Record record;
    RecordingStreamBuf buffer{RecordingSink(record)};
    std::ostream out(&buffer);

    out << "Salgsv\xE6rdi: " << 30;
    EXPECT_TRUE(record.writes.empty());
    EXPECT_EQ(0, record.flushes);

    out << std::endl;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(std::vector<std::string>{"Salgsv\xE6rdi: 30\n"}, record.writes);
    EXPECT_EQ(1, record.flushes);
}

// A line as long as the buffer promises to hold reaches the sink in one write, the first time and
// every time after; a longer text arrives whole and in order, in pieces no longer than that.
TEST(ConvertingStreamBuf, HandsOnAtMostItsCapacityAtATime)
{
    Record record;
    RecordingStreamBuf buffer{RecordingSink(record)};
    std::ostream out(&buffer);
    const std::string line(kConvertingCapacity, '\xE5');
    out << line << std::flush << line << std::flush;
    EXPECT_EQ((std::vector<std::string>{line, line}), record.writes);

    record.writes.clear();
    std::string text;
    for (int place = 0; place < 1000; ++place) {
        text += static_cast<char>('a' + place % 26);
    }
    out << text << std::flush;
    std::string arrived;
    for (const std::string& piece : record.writes) {
        EXPECT_LE(piece.size(), kConvertingCapacity);
        arrived += piece;
    }
    EXPECT_EQ(text, arrived);
    EXPECT_TRUE(out.good());
}

// Text still held when the buffer ends is handed on, not lost, and nothing is flushed for it.
TEST(ConvertingStreamBuf, HandsOnWhatIsLeftWhenItEnds)
{
    Record record;
    {
        RecordingStreamBuf buffer{RecordingSink(record)};
        std::ostream out(&buffer);
        out << "p\xE5";
    }
    EXPECT_EQ(std::vector<std::string>{"p\xE5"}, record.writes);
    EXPECT_EQ(0, record.flushes);
}

// A write or a flush that the sink refuses fails the stream: at a flush, and when the buffer fills
// before one.
TEST(ConvertingStreamBuf, RefusalFailsTheStream)
{
    {
        Record record;
        record.refusingWrites = true;
        RecordingStreamBuf buffer{RecordingSink(record)};
        std::ostream out(&buffer);
        out << "Vare oversigt" << std::endl;
        EXPECT_TRUE(out.bad());

        std::ostream more(&buffer);
        more << std::string(1000, 'x');
        EXPECT_TRUE(more.bad());
    }
    {
        Record record;
        record.refusingFlushes = true;
        RecordingStreamBuf buffer{RecordingSink(record)};
        std::ostream out(&buffer);
        out << "Vare oversigt" << std::endl;
        EXPECT_TRUE(out.bad());
        EXPECT_EQ(std::vector<std::string>{"Vare oversigt\n"}, record.writes);
    }
}
