// The least that a C++ program does to write pellarno's transcript as pellarno writes it: each line
// through std::cout, flushed as it ends. Nothing else: no objects, no console check, no wait.
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view kTranscript =
#include "transcript.inc"
    ;

} // namespace

int main()
{
    std::string_view rest = kTranscript;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::cout << rest.substr(0, end) << std::endl;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return 0;
}
