// What lesson/shown.h tells of a list, for each way a program may keep one: the address of each item,
// and the array that the list keeps them in, or the block of each, or that it cannot be gone through.
// The recorder's side of it is stood in for here by a record of what is told.
#include "shown.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What was told, a word each: "item ADDRESS", "array ADDRESS CAPACITY", "nodes", "node ADDRESS",
// "unreadable".
std::vector<std::string> told;

std::string word(const char* what, const void* address)
{
    std::ostringstream said;
    said << what << ' ' << address;
    return said.str();
}

struct Thing {
    int number;
};

// A list as tellItems tells it.
template <class List> std::vector<std::string> tellingOf(const List& list)
{
    told.clear();
    lesson::tellItems(list);
    return told;
}

} // namespace

void lesson::tellNumber(std::int64_t /*value*/) {}
void lesson::tellText(const std::string& /*value*/) {}
void lesson::tellItem(const void* address)
{
    told.push_back(word("item", address));
}
void lesson::tellArray(const void* storage, std::size_t capacity)
{
    told.push_back(word("array", storage) + ' ' + std::to_string(capacity));
}
void lesson::tellNodes()
{
    told.emplace_back("nodes");
}
void lesson::tellNode(const void* element)
{
    told.push_back(word("node", element));
}
void lesson::tellUnreadable()
{
    told.emplace_back("unreadable");
}

namespace {

Thing first{1};
Thing second{2};

TEST(ShownTest, ListsThatKeepOneArrayTellItAndItsPlaces)
{
    std::vector<Thing*> pointers{&first, &second};
    pointers.reserve(8);
    EXPECT_EQ(tellingOf(pointers), (std::vector<std::string>{word("item", &first), word("item", &second),
                                                             word("array", pointers.data()) + " 8"}));
    // Without room to grow: its size is its places.
    const std::array<Thing*, 2> fixed{&first, &second};
    EXPECT_EQ(tellingOf(fixed), (std::vector<std::string>{word("item", &first), word("item", &second),
                                                          word("array", fixed.data()) + " 2"}));
    // Held by value: each item is its element.
    const std::vector<Thing> values{{1}, {2}};
    EXPECT_EQ(tellingOf(values),
              (std::vector<std::string>{word("item", values.data()), word("item", values.data() + 1),
                                        word("array", values.data()) + " 2"}));
}

TEST(ShownTest, AnItemIsWhatItsElementPointsOrRefersTo)
{
    std::vector<std::unique_ptr<Thing>> owned;
    owned.push_back(std::make_unique<Thing>(Thing{3}));
    EXPECT_EQ(tellingOf(owned).front(), word("item", owned.front().get()));
    const std::vector<std::shared_ptr<Thing>> shared{std::make_shared<Thing>(Thing{4})};
    EXPECT_EQ(tellingOf(shared).front(), word("item", shared.front().get()));
    const std::vector<std::reference_wrapper<Thing>> referred{std::ref(first)};
    EXPECT_EQ(tellingOf(referred).front(), word("item", &first));
    // A map's element is its key and its value: the item is the value.
    const std::map<int, Thing*> byNumber{{2, &second}, {1, &first}};
    EXPECT_EQ(tellingOf(byNumber),
              (std::vector<std::string>{"nodes", word("item", &first), word("node", &*byNumber.begin()),
                                        word("item", &second), word("node", &*std::next(byNumber.begin()))}));
}

TEST(ShownTest, ListsThatKeepTheirItemsInBlocksTellEachElement)
{
    const std::list<Thing*> linked{&first, &second};
    const std::deque<Thing*> blocks{&first, &second};
    const std::set<Thing*> ordered{&first};
    EXPECT_EQ(tellingOf(linked),
              (std::vector<std::string>{"nodes", word("item", &first), word("node", &linked.front()),
                                        word("item", &second), word("node", &linked.back())}));
    EXPECT_EQ(tellingOf(blocks),
              (std::vector<std::string>{"nodes", word("item", &first), word("node", &blocks.front()),
                                        word("item", &second), word("node", &blocks.back())}));
    EXPECT_EQ(tellingOf(ordered),
              (std::vector<std::string>{"nodes", word("item", &first), word("node", &*ordered.begin())}));
}

// A list that cannot be gone through says so, which the recording refuses in words, where it would
// not compile.
TEST(ShownTest, AListWithoutBeginAndEndIsToldUnreadable)
{
    std::queue<Thing*> waiting;
    waiting.push(&first);
    EXPECT_EQ(tellingOf(waiting), (std::vector<std::string>{"unreadable"}));
}

} // namespace
