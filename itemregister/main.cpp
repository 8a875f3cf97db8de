#include "CatalogueApp.h"
#include "Console.h"
#include "OutputCheck.h"

#include <iomanip>
#include <iostream>

int main()
{
    // Set up before the first line is written, and kept until main returns.
    const Console console;

    outputcheck::begin();
    // Owns the driver, and with it the catalogue and every item, until the delete below.
    const auto* app = new CatalogueApp();
    delete app;

    // Every line was flushed as it ended, so the stream's state now tells whether all output arrived;
    // checked before the read below, which may set errno on its own account.
    const bool written = outputcheck::arrived(std::cout, std::cerr, "pellarno");

    // Keeps a console window open until the user types a word. The width bounds the extraction to
    // 99 characters and the terminator, so no input can overrun the buffer. A plain array, because
    // extraction into one stays bounded by its size in every language version.
    char word[100]; // NOLINT(modernize-avoid-c-arrays)
    std::cin >> std::setw(sizeof word) >> word;

    return written ? 0 : 1;
}
