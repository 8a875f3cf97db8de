#pragma once

class Item;
class ItemCatalogue;

// The scripted demonstration: the constructor runs it from start to end, the destructor tears the
// catalogue down, which makes every item write its destruction trace.
class CatalogueApp {
public:
    CatalogueApp();
    ~CatalogueApp();

    // Owns a raw pointer: a copy would destroy the same catalogue twice.
    CatalogueApp(const CatalogueApp&) = delete;
    CatalogueApp& operator=(const CatalogueApp&) = delete;

    // Every item, each after a separator line, between a heading and a closing line.
    void showOverview() const;

    // A separator line, then the item. The item must not be null.
    static void showItem(const Item* item);

private:
    // Owns the catalogue: made by the constructor, deleted by the destructor.
    ItemCatalogue* catalogue;
};
