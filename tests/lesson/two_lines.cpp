// A program for the tests of the lesson's recording alone: it writes two lines in one write, as a
// program that ends a line with '\n' instead of std::endl does, which the recording refuses.
#include "Console.h"

#include <iostream>

int main()
{
    const Console console;
    std::cout << "Vare oversigt\nSlut p\xE5 vare oversigt\n" << std::flush;
    return 0;
}
