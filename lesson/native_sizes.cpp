// What the register's types take in a build for the machine that makes the page, which the lesson
// tells beside its recording's own: built with that machine's C++ compiler from the same sources and
// the lesson's table (shown.cpp), and run while the page is made (add_lesson). It writes, as JSON,
//   {"compiler": NAME, "pointer": BYTES, "stringInside": CHARACTERS, "sizes": {NAME: BYTES...}}
// each type of the table by the name that the page gives it.
#include "shown.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

// What the table's rows tell goes nowhere here: only their sizes are asked.
void lesson::tellNumber(std::int64_t /*value*/) {}
void lesson::tellText(const std::string& /*value*/) {}
void lesson::tellItem(const void* /*address*/) {}
void lesson::tellArray(const void* /*storage*/, std::size_t /*capacity*/) {}
void lesson::tellNodes() {}
void lesson::tellNode(const void* /*element*/) {}
void lesson::tellUnreadable() {}

int main()
{
#if defined(__clang__)
    const char* compiler = "clang++";
#elif defined(__GNUC__)
    const char* compiler = "g++";
#else
    const char* compiler = "a C++ compiler";
#endif
    std::cout << "{\"compiler\": \"" << compiler << "\", \"pointer\": " << sizeof(void*)
              << ", \"stringInside\": " << std::string().capacity() << ", \"sizes\": {";
    for (std::size_t place = 0; const lesson::Row* row = lesson::rowAt(place); place++) {
        std::cout << (place > 0 ? ", " : "") << '"' << row->name << "\": " << row->size;
    }
    std::cout << "}}" << std::endl;
    return std::cout ? 0 : 1;
}
