#include "CatalogueApp.h"

#include "Item.h"
#include "ItemCatalogue.h"

#include <iostream>

namespace {

// The output is Windows-1252: 0xE5 is "å".
constexpr const char* kOverviewHeading = "Vare oversigt";
constexpr const char* kOverviewEnd = "Slut p\xE5 vare oversigt";
constexpr const char* kSeparator = "--------------------------------------------------";

} // namespace

CatalogueApp::CatalogueApp() : catalogue(new ItemCatalogue())
{
    catalogue->create(1004, "Blyant", 110, 0.64F);
    showOverview();

    const Item* found = catalogue->find(1002);
    if (found != nullptr) {
        showItem(found);
    }

    showOverview();
}

CatalogueApp::~CatalogueApp()
{
    delete catalogue;
}

void CatalogueApp::showOverview() const
{
    std::cout << kOverviewHeading << std::endl;

    // The list is ours to delete; the items it points to stay the catalogue's.
    const ItemList* list = catalogue->snapshot();
    for (const Item* item : *list) {
        showItem(item);
    }
    delete list;

    std::cout << std::endl;
    std::cout << kOverviewEnd << std::endl;
    std::cout << std::endl;
}

void CatalogueApp::showItem(const Item* item)
{
    std::cout << kSeparator << std::endl;
    item->print(std::cout);
}
