#include "CatalogueApp.h"
#include "Item.h"

#include "CoutCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kSeparator(50, '-');
const std::string kDestructTraces = "Destruct af  1001\n"
                                    "Destruct af  1002\n"
                                    "Destruct af  1003\n"
                                    "Destruct af  1004\n";

// The transcript of a whole run, kept as exact bytes beside the tests. Its path is UTF-8, which a
// Windows program would read in its ANSI code page as a narrow path: as a path object it is opened
// by its characters, wherever the tree stands.
std::string goldenTranscript()
{
    std::ifstream file(std::filesystem::u8path(PELLARNO_GOLDEN), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// The constructor writes the whole demonstration and the destructor the four traces, together the
// transcript of a run.
TEST(CatalogueApp, ConstructorRunsTheDemonstrationAndDestructorEndsIt)
{
    const std::string golden = goldenTranscript();
    ASSERT_GT(golden.size(), kDestructTraces.size()) << "cannot read " << PELLARNO_GOLDEN;
    const std::string sequence = golden.substr(0, golden.size() - kDestructTraces.size());
    ASSERT_EQ(kDestructTraces, golden.substr(sequence.size()));

    // Every line, empty ones included, is flushed as it ends, and nothing else is.
    const CatalogueApp* app = nullptr;
    {
        CoutCapture capture;
        app = new CatalogueApp();
        EXPECT_EQ(sequence, capture.text());
        EXPECT_EQ(lineEnds(sequence), capture.flushPoints());
    }
    CoutCapture capture;
    delete app;
    EXPECT_EQ(kDestructTraces, capture.text());
    EXPECT_EQ(lineEnds(kDestructTraces), capture.flushPoints());
}

TEST(CatalogueApp, ShowItemWritesASeparatorAndTheItem)
{
    const Item item(7, "Blyant", 1, 0.64F);
    CoutCapture capture;
    CatalogueApp::showItem(&item);
    EXPECT_EQ(kSeparator + "\n" +
                  "Varenr: 7\n"
                  "Betegnelse: Blyant\n"
                  "Antal enheder p\xE5 lager: 1\n"
                  "Salgsv\xE6rdi: 3\n",
              capture.text());
    // The separator, then each of the item's four lines.
    EXPECT_EQ(lineEnds(capture.text()), capture.flushPoints());
}
