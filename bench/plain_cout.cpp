// The least that a C++ program does to write pellarno's transcript as pellarno writes it: each line
// through std::cout, flushed as it ends, its number formatted by the stream as pellarno formats it.
// Nothing else: no objects, no console check, no wait.
#include <cstdint>
#include <iostream>
#include <string_view>

namespace {

enum class Number { none, integer, floating };

// A line of the transcript: its text, then the number that ends it, if any.
struct Line {
    std::string_view text;
    Number number;
    std::int32_t value;
};

// NOLINTNEXTLINE(modernize-avoid-c-arrays): its size is the table's, which the build makes.
constexpr Line kTranscript[] = {
#include "transcript_lines.inc"
};

} // namespace

int main()
{
    for (const Line& line : kTranscript) {
        std::cout << line.text;
        if (line.number == Number::integer) {
            std::cout << line.value;
        } else if (line.number == Number::floating) {
            std::cout << static_cast<double>(line.value);
        }
        std::cout << std::endl;
    }
    return 0;
}
