#include "Item.h"

#include "CoutCapture.h"
#include "ItemFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kPad1002 = "A4 blok linieret med huller";

std::string rendering(std::int32_t itemNo, const std::string& description, std::int32_t unitsInStock,
                      const std::string& salesValue)
{
    return "Varenr: " + std::to_string(itemNo) + "\n" + "Betegnelse: " + description + "\n" +
           "Antal enheder p\xE5 lager: " + std::to_string(unitsInStock) + "\n" +
           "Salgsv\xE6rdi: " + salesValue + "\n";
}

std::string printed(const Item& item)
{
    std::ostringstream out;
    item.print(out);
    return out.str();
}

struct RenderCase {
    const char* what;
    std::int32_t itemNo;
    std::string description;
    std::int32_t unitsInStock;
    float unitPrice;
    std::string salesValue;
};

const std::vector<RenderCase> kRenderCases = {
    {"empty description", 7, "", 1, 1.0F, "3"},
    {"single-byte text kept as it is", 8, "R\xE6kke \xE5 \xFF", 2, 1.0F, "6"},
    {"no stock", 9, "Kuglepen", 0, 1.0F, "0"},
    {"negative stock", 10, "Blyant", -2, 1.0F, "-6"},
    {"last value below a million", 11, "Blyant", 333333, 1.0F, "999999"},
    {"a million and up in exponent notation", 12, "Blyant", 333334, 1.0F, "1e+06"},
    {"last value above minus a million", 15, "Blyant", -333333, 1.0F, "-999999"},
    {"minus a million and down in exponent notation", 16, "Blyant", -333334, 1.0F, "-1e+06"},
    {"largest stock, past 32 bits", 13, "Blyant", std::numeric_limits<std::int32_t>::max(), 1.0F,
     "6.44245e+09"},
    {"smallest stock, past 32 bits", 14, "Blyant", std::numeric_limits<std::int32_t>::min(), 1.0F,
     "-6.44245e+09"},
    {"negative item number", -1, "Blyant", 1, 1.0F, "3"},
};

// Marks every double that a stream with it writes, so a test sees which numbers went through the
// floating-point formatting, whatever their bytes.
class MarkingDoubles : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& stream, char_type fill, double value) const override
    {
        for (const char marker : std::string_view("(double)")) {
            *out++ = marker;
        }
        return std::num_put<char>::do_put(out, stream, fill, value);
    }
};

} // namespace

// Each of the four lines is flushed as it ends, so a console shows it whole at once.
TEST(Item, RendersFourLabelledLinesEachFlushed)
{
    for (const RenderCase& row : kRenderCases) {
        const Item item(row.itemNo, row.description, row.unitsInStock, row.unitPrice);
        FlushRecordingBuf buffer;
        std::ostream out(&buffer);
        item.print(out);
        const std::string text = buffer.str();
        EXPECT_EQ(rendering(row.itemNo, row.description, row.unitsInStock, row.salesValue), text) << row.what;
        EXPECT_EQ(lineEnds(text), buffer.flushPoints()) << row.what;
    }
}

// The sales value is a double, written in whatever float format the stream has: in the default
// format too, where a whole value looks like an integer; the number and the units are integers.
TEST(Item, SalesValueFollowsTheStreamsFloatFormat)
{
    {
        std::ostringstream out;
        out.imbue(std::locale(out.getloc(), new MarkingDoubles));
        const Item item(1003, "Blyant Viking 400x2", 110, 0.64F);
        item.print(out);
        EXPECT_EQ(rendering(1003, "Blyant Viking 400x2", 110, "(double)330"), out.str());
    }

    struct FormatCase {
        const char* what;
        std::ios::fmtflags flags;
        std::streamsize precision;
        std::string salesValue;
    };
    const std::vector<FormatCase> formats = {
        {"fixed", std::ios::fixed, 6, "330.000000"},
        {"scientific", std::ios::scientific, 6, "3.300000e+02"},
        {"decimal point shown", std::ios::showpoint, 6, "330.000"},
        {"two significant digits", {}, 2, "3.3e+02"},
        {"more digits", {}, 10, "330"},
    };
    const Item item(1003, "Blyant Viking 400x2", 110, 0.64F);
    for (const FormatCase& format : formats) {
        std::ostringstream out;
        out.flags(format.flags);
        out.precision(format.precision);
        item.print(out);
        EXPECT_EQ(rendering(1003, "Blyant Viking 400x2", 110, format.salesValue), out.str()) << format.what;
    }
}

// The sales value uses a fixed factor, so the price never shows.
TEST(Item, PriceDoesNotChangeTheRendering)
{
    const Item cheap(1002, kPad1002, 20, 0.01F);
    const Item dear(1002, kPad1002, 20, 9999.99F);
    EXPECT_EQ(printed(cheap), printed(dear));
}

TEST(Item, StreamOperatorWritesTheRenderingAndChains)
{
    const Item item(1002, kPad1002, 20, 3.88F);
    std::ostringstream out;
    std::ostream& returned = out << item;
    EXPECT_EQ(&out, &returned);
    returned << "next";
    EXPECT_EQ(rendering(1002, kPad1002, 20, "60") + "next", out.str());
}

TEST(Item, ConstructionWritesNothing)
{
    CoutCapture capture;
    const Item item(1002, kPad1002, 20, 3.88F);
    EXPECT_EQ("", capture.text());
}

TEST(Item, CopyCopiesAllFieldsAndWritesOneTrace)
{
    const Item original(1002, kPad1002, 20, 3.88F);
    CoutCapture capture;
    {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested.
        const Item copy(original);
        EXPECT_EQ("Copy constructor p\xE5 1002\n", capture.text());
        EXPECT_EQ(lineEnds(capture.text()), capture.flushPoints());
        EXPECT_TRUE(hasFields(copy, 1002, kPad1002, 20, 3.88F));
    }
    EXPECT_EQ("Copy constructor p\xE5 1002\nDestruct af  1002\n", capture.text());
}

TEST(Item, AssignmentCopiesAllFieldsAndWritesOneTrace)
{
    const Item source(1002, kPad1002, 20, 3.88F);
    Item target(1, "Blyant", 5, 0.64F);
    CoutCapture capture;

    target = source;
    EXPECT_EQ("Assignment af  1002\n", capture.text());
    EXPECT_EQ(lineEnds(capture.text()), capture.flushPoints());
    EXPECT_TRUE(hasFields(target, 1002, kPad1002, 20, 3.88F));

    // Assigned from itself, the item keeps its fields and still writes its trace.
    const Item& same = target;
    target = same;
    EXPECT_EQ("Assignment af  1002\nAssignment af  1002\n", capture.text());
    EXPECT_TRUE(hasFields(target, 1002, kPad1002, 20, 3.88F));
}

TEST(Item, DestructionWritesOneTrace)
{
    auto* item = new Item(1002, kPad1002, 20, 3.88F);
    CoutCapture capture;
    delete item;
    EXPECT_EQ("Destruct af  1002\n", capture.text());
    EXPECT_EQ(lineEnds(capture.text()), capture.flushPoints());
}

// Printing on another stream leaves the traces on std::cout and out of the rendering.
TEST(Item, TracesGoToStandardOutputWhilePrintingElsewhere)
{
    const Item original(1002, kPad1002, 20, 3.88F);
    std::ostringstream out;
    CoutCapture capture;
    {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested.
        const Item copy(original);
        out << copy;
    }
    EXPECT_EQ(rendering(1002, kPad1002, 20, "60"), out.str());
    EXPECT_EQ("Copy constructor p\xE5 1002\nDestruct af  1002\n", capture.text());
}

// pellarno's page gives the sizes of its own build, as its recording finds them, and says beside them
// what a 64-bit build with g++'s library makes instead, which every 64-bit build here is: pointers of
// 8 bytes, an Item of 48, and up to 15 characters kept inside a string. A 32-bit build, whose page
// takes its sizes from its own recording, has no such test, rather than one skipped, which CTest
// would list among the failed of a run.
#if UINTPTR_MAX == UINT64_MAX
TEST(Item, HasTheSizesThatThePageSaysOfA64BitBuild)
{
    EXPECT_EQ(48U, sizeof(Item));
    EXPECT_EQ(15U, std::string().capacity());
}
#endif
