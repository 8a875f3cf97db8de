// The register's own Item copied, assigned and destroyed: what pellarno's run never does, since its
// catalogue and its overviews hold pointers to the items. Each of these statements makes an item
// write one line.
#include "Console.h"
#include "Item.h"

int main()
{
    const Console console;

    // Each owns its item until the deletes below.
    const auto* pad = new Item(1002, "A4 blok linieret med huller", 20, 3.88F);
    const auto* copy = new Item(*pad);
    auto* other = new Item(1001, "A4 blok ternet med huller", 10, 3.98F);
    *other = *pad;

    delete copy;
    delete other;
    delete pad;
    return 0;
}
