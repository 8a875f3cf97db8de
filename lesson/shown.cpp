// What the lesson shows of each of the program's own types: the one place that names them. An
// item tells its number and its description; a list of items tells its items and its array,
// whether it holds them by pointer, by std::unique_ptr or by value. A type that is not here is shown by its
// name and the blocks it points at.
#include "shown.h"

#include "Item.h"
#include "ItemCatalogue.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void tellOfItem(const Item& item)
{
    lesson::tellNumber(item.getItemNo());
    lesson::tellText(item.getDescription());
}

template <class List> void tellOfList(const List& list)
{
    lesson::tellItems(list);
}

const std::array rows{
    lesson::row<Item, tellOfItem>("Item"),
    lesson::row<ItemList, tellOfList<ItemList>>("ItemList"),
    lesson::row<std::vector<Item>, tellOfList<std::vector<Item>>>("std::vector<Item>"),
    lesson::row<std::vector<std::unique_ptr<Item>>, tellOfList<std::vector<std::unique_ptr<Item>>>>(
        "std::vector<std::unique_ptr<Item>>"),
};

} // namespace

const lesson::Row* lesson::rowAt(std::size_t place)
{
    return place < rows.size() ? &rows.at(place) : nullptr;
}

const lesson::Row* lesson::rowOf(std::string_view type)
{
    for (const Row& row : rows) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(row.type, nullptr, nullptr, &status);
        const bool found = status == 0 && type == demangled;
        std::free(demangled);
        if (found) {
            return &row;
        }
    }
    return nullptr;
}
