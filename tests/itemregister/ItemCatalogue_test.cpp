/*
 * Exercises a catalogue that starts with three items, grows by create, is searched by find and
 * hands out its list by snapshot. The tests delete each snapshot themselves, which frees the list
 * and not the items, while the catalogue destroys its items. Because an Item writes a trace to
 * std::cout when copied or destroyed, captured text shows whether either happened.
 */
#include "ItemCatalogue.h"

#include "CoutCapture.h"
#include "ItemFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int32_t> itemNumbers(const ItemList& list)
{
    std::vector<std::int32_t> numbers;
    for (const Item* item : list) {
        numbers.push_back(item->getItemNo());
    }
    return numbers;
}

} // namespace

TEST(ItemCatalogue, SeedsThreeItemsInOrderAndWritesNothing)
{
    // Declared before the catalogue, so it is destroyed after it and also swallows the traces of
    // the seeded items' destruction.
    CoutCapture capture;
    const ItemCatalogue catalogue;
    const ItemList* list = catalogue.snapshot();

    // Fatal on a wrong count, as the indexing below could otherwise run past the list.
    ASSERT_EQ(3U, list->size());
    EXPECT_TRUE(hasFields(*(*list)[0], 1001, "A4 blok ternet med huller", 10, 3.98F));
    EXPECT_TRUE(hasFields(*(*list)[1], 1002, "A4 blok linieret med huller", 20, 3.88F));
    EXPECT_TRUE(hasFields(*(*list)[2], 1003, "Blyant Viking 400x2", 110, 0.64F));

    // Deleted before the text is read, so a trace from this delete would be caught.
    delete list;
    EXPECT_EQ("", capture.text());
}

TEST(ItemCatalogue, CreateAppendsAndReturnsTheNewItem)
{
    ItemCatalogue catalogue;
    CoutCapture capture;
    const Item* created = catalogue.create(1004, "Blyant", 110, 0.64F);

    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(hasFields(*created, 1004, "Blyant", 110, 0.64F));

    const ItemList* list = catalogue.snapshot();
    EXPECT_EQ((std::vector<std::int32_t>{1001, 1002, 1003, 1004}), itemNumbers(*list));
    // The same address, so create returns the stored item itself and not a copy.
    EXPECT_EQ(created, list->back());
    delete list;
    EXPECT_EQ("", capture.text());
}

TEST(ItemCatalogue, FindReturnsTheFirstMatchOrNull)
{
    ItemCatalogue catalogue;

    const Item* found = catalogue.find(1002);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("A4 blok linieret med huller", found->getDescription());
    EXPECT_EQ(20, found->getUnitsInStock());

    EXPECT_EQ(nullptr, catalogue.find(1004));
    EXPECT_EQ(nullptr, catalogue.find(0));

    // Numbers are not unique: the item added first wins.
    const Item* firstTwin = catalogue.create(2000, "Blyant", 1, 0.64F);
    catalogue.create(2000, "Blyant", 2, 0.64F);
    EXPECT_EQ(firstTwin, catalogue.find(2000));
    // A duplicate of a seeded number also loses: 1002 still gives the item with 20 units, not the
    // one with 3.
    catalogue.create(1002, "Blyant", 3, 0.64F);
    EXPECT_EQ(found, catalogue.find(1002));
}

// A snapshot shares the items, does not see later ones, and its deletion leaves the catalogue whole.
TEST(ItemCatalogue, SnapshotIsAShallowCopyOfTheListAsItStands)
{
    ItemCatalogue catalogue;
    const ItemList* before = catalogue.snapshot();
    catalogue.create(1004, "Blyant", 110, 0.64F);
    const ItemList* after = catalogue.snapshot();

    EXPECT_EQ((std::vector<std::int32_t>{1001, 1002, 1003}), itemNumbers(*before));
    ASSERT_EQ(4U, after->size());
    // Addresses are compared, not fields: both lists point to the same three items.
    for (std::size_t i = 0; i < before->size(); ++i) {
        EXPECT_EQ((*before)[i], (*after)[i]);
    }
    EXPECT_NE(before, after);

    CoutCapture capture;
    delete before;
    delete after;
    EXPECT_EQ("", capture.text());

    const ItemList* again = catalogue.snapshot();
    EXPECT_EQ((std::vector<std::int32_t>{1001, 1002, 1003, 1004}), itemNumbers(*again));
    EXPECT_EQ("Blyant Viking 400x2", catalogue.find(1003)->getDescription());
    delete again;
}

TEST(ItemCatalogue, DestructionDestroysEveryItemInInsertionOrder)
{
    auto* catalogue = new ItemCatalogue();
    catalogue->create(1004, "Blyant", 110, 0.64F);

    // Starts after create, so the text holds the traces of the delete alone.
    CoutCapture capture;
    delete catalogue;
    EXPECT_EQ("Destruct af  1001\n"
              "Destruct af  1002\n"
              "Destruct af  1003\n"
              "Destruct af  1004\n",
              capture.text());
}
