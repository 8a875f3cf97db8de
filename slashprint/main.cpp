#include "OutputCheck.h"

#include <iostream>

int main()
{
    outputcheck::begin();
    std::cout << 5 << '/' << 6 << '/' << 92;

    // Flushed here rather than left to the exit, where a failed write would go unseen.
    return outputcheck::arrived(std::cout, std::cerr, "slashprint") ? 0 : 1;
}
