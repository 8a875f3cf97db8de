#pragma once

#include "Item.h"

#include <cstdint>
#include <string>
#include <vector>

// Item pointers in insertion order. Only the catalogue's own list owns what it points to.
using ItemList = std::vector<Item*>;

// The item register: owns every item, keeps them in the order they were added and destroys them in
// that order.
class ItemCatalogue {
public:
    // Seeds the register with items 1001, 1002 and 1003.
    ItemCatalogue();
    ~ItemCatalogue();

    // Owns raw pointers: a copy would destroy the same items twice.
    ItemCatalogue(const ItemCatalogue&) = delete;
    ItemCatalogue& operator=(const ItemCatalogue&) = delete;

    // Appends a new item. The catalogue keeps ownership; the pointer is borrowed.
    Item* create(std::int32_t itemNo, std::string description, std::int32_t unitsInStock, float unitPrice);

    // The first item in insertion order with this number, or null. The pointer is borrowed.
    [[nodiscard]] Item* find(std::int32_t itemNo) const;

    // A new list of the items as they stand now. The caller owns and deletes the list; the items in
    // it stay the catalogue's.
    [[nodiscard]] ItemList* snapshot() const;

private:
    // Owns the list and every item it points to: made by the constructor, deleted with the items by
    // the destructor.
    ItemList* items;
};
