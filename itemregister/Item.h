#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// One stock item of the register. Copy construction, copy assignment and destruction each write a
// one-line trace to std::cout, so a console run shows every item's lifetime.
class Item {
public:
    Item(std::int32_t itemNo, std::string description, std::int32_t unitsInStock, float unitPrice);
    Item(const Item& other);
    Item& operator=(const Item& other);
    ~Item();

    // Writes the four labelled lines, each flushed as it ends.
    void print(std::ostream& out) const;

    [[nodiscard]] std::int32_t getItemNo() const { return itemNo; }
    [[nodiscard]] const std::string& getDescription() const { return description; }
    [[nodiscard]] std::int32_t getUnitsInStock() const { return unitsInStock; }
    [[nodiscard]] float getUnitPrice() const { return unitPrice; }

private:
    std::int32_t itemNo;
    std::string description;
    std::int32_t unitsInStock;
    // Carried along by copies but never shown: the sales value uses a fixed factor.
    float unitPrice;
};

std::ostream& operator<<(std::ostream& out, const Item& item);
