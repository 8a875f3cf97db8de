#include "Item.h"

#include <iostream>
#include <utility>

namespace {

// The output is Windows-1252: 0xE5 is "å", 0xE6 is "æ".
constexpr const char* kItemNoLabel = "Varenr: ";
constexpr const char* kDescriptionLabel = "Betegnelse: ";
constexpr const char* kUnitsInStockLabel = "Antal enheder p\xE5 lager: ";
constexpr const char* kSalesValueLabel = "Salgsv\xE6rdi: ";

constexpr const char* kCopyTrace = "Copy constructor p\xE5 ";
constexpr const char* kAssignmentTrace = "Assignment af  ";
constexpr const char* kDestructTrace = "Destruct af  ";

constexpr std::int64_t kSalesFactor = 3;

} // namespace

Item::Item(std::int32_t itemNo, std::string description, std::int32_t unitsInStock, float unitPrice)
    : itemNo(itemNo), description(std::move(description)), unitsInStock(unitsInStock), unitPrice(unitPrice)
{
}

Item::Item(const Item& other)
    : itemNo(other.itemNo), description(other.description), unitsInStock(other.unitsInStock),
      unitPrice(other.unitPrice)
{
    std::cout << kCopyTrace << itemNo << std::endl;
}

// Every member copes with being assigned from itself, so self-assignment needs no test of its own.
Item& Item::operator=(const Item& other)
{
    unitsInStock = other.unitsInStock;
    description = other.description;
    unitPrice = other.unitPrice;
    itemNo = other.itemNo;
    std::cout << kAssignmentTrace << itemNo << std::endl;
    return *this;
}

Item::~Item()
{
    std::cout << kDestructTrace << itemNo << std::endl;
}

void Item::print(std::ostream& out) const
{
    // Widened before the multiplication: three times a large stock does not fit in 32 bits.
    const std::int64_t salesValue = static_cast<std::int64_t>(unitsInStock) * kSalesFactor;

    out << kItemNoLabel << itemNo << std::endl;
    out << kDescriptionLabel << description << std::endl;
    out << kUnitsInStockLabel << unitsInStock << std::endl;
    // A double in the stream's floating-point format: by default general notation with six
    // significant digits, so a whole value below a million shows as its digits alone.
    out << kSalesValueLabel << static_cast<double>(salesValue) << std::endl;
}

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    item.print(out);
    return out;
}
