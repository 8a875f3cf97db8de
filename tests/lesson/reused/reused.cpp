// A program for the tests of the lesson's recording alone: a list keeps the address of an item that
// was deleted, and an item made after it may get the same block of the heap. The lesson must name
// the list's item as the freed one, not as the item that came after it.
#include "Console.h"
#include "Item.h"
#include "ItemCatalogue.h"

#include <iostream>

// A test's program: should the list's array not be had, it ends there, as the test would fail.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main()
{
    const Console console;
    // Each owns what it points to until its delete below, the list its array only.
    auto* first = new Item(1001, "Blyant", 110, 0.64F);
    const auto* list = new ItemList(1, first);
    delete first;
    const auto* second = new Item(1002, "Lineal", 20, 1.25F);
    std::cout << "The list holds a freed item" << std::endl;
    delete second;
    delete list;
    return 0;
}
