/* The floor to compare pellarno against: a C program that writes the same bytes, one write(2) a line,
 * with no C++ runtime at all. The bytes come from transcript.inc, which bench/CMakeLists.txt makes from
 * the golden file. */
#include <string.h>
#include <unistd.h>

static const char transcript[] =
#include "transcript.inc"
    ;

int main(void)
{
    const char* line = transcript;
    const char* end = transcript + sizeof transcript - 1;
    while (line < end) {
        const char* newline = memchr(line, '\n', (size_t)(end - line));
        const char* next = newline != NULL ? newline + 1 : end;
        if (write(STDOUT_FILENO, line, (size_t)(next - line)) < 0) {
            return 1;
        }
        line = next;
    }
    return 0;
}
