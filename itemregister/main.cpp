#include "CatalogueApp.h"
#include "Console.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>

int main()
{
    // Set up before the first line is written, and kept until main returns.
    const Console console;

    const auto* app = new CatalogueApp();
    delete app;

    // Every line was flushed as it ended, so the stream's state now tells whether all output arrived.
    // errno is taken before the read below, which may set it on its own account.
    const bool written = static_cast<bool>(std::cout.flush());
    const int writeError = errno;
    if (!written) {
        std::cerr << "pellarno: write error";
        if (writeError != 0) {
            std::cerr << ": " << std::strerror(writeError);
        }
        std::cerr << std::endl;
    }

    // Keeps a console window open until the user types a word. The width bounds the extraction to
    // 99 characters and the terminator, so no input can overrun the buffer. A plain array, because
    // extraction into one stays bounded by its size in every language version.
    char word[100]; // NOLINT(modernize-avoid-c-arrays)
    std::cin >> std::setw(sizeof word) >> word;

    return written ? 0 : 1;
}
