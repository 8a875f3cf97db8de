#include "ItemCatalogue.h"

#include <utility>

ItemCatalogue::ItemCatalogue() : items(new ItemList())
{
    create(1001, "A4 blok ternet med huller", 10, 3.98F);
    create(1002, "A4 blok linieret med huller", 20, 3.88F);
    create(1003, "Blyant Viking 400x2", 110, 0.64F);
}

ItemCatalogue::~ItemCatalogue()
{
    // In insertion order, so the destruction traces appear in the order the items were added.
    for (Item* item : *items) {
        delete item;
    }
    delete items;
}

Item* ItemCatalogue::create(std::int32_t itemNo, std::string description, std::int32_t unitsInStock,
                            float unitPrice)
{
    // Owned by the list once it is in it.
    auto* item = new Item(itemNo, std::move(description), unitsInStock, unitPrice);
    items->push_back(item);
    return item;
}

Item* ItemCatalogue::find(std::int32_t itemNo) const
{
    for (Item* item : *items) {
        if (item->getItemNo() == itemNo) {
            return item;
        }
    }
    return nullptr;
}

ItemList* ItemCatalogue::snapshot() const
{
    return new ItemList(*items);
}
