#pragma once

#include <ostream>

// The ending of a program that writes: whether everything it wrote arrived, told on standard error
// when it did not, as "PROGRAM: write error: REASON", with the exit status left to the program.
namespace outputcheck {

// Clears errno. Called right before the output that arrived() checks, so that the reason arrived()
// gives is the failure's own and not one left over from an earlier call (isatty leaves ENOTTY).
void begin() noexcept;

// Flushes out and tells whether everything written to it since begin() arrived. When it did not,
// writes one line to diagnostics: "PROGRAM: write error: REASON", the reason being what errno says
// right after the flush, or "PROGRAM: write error" where the failure set no errno.
bool arrived(std::ostream& out, std::ostream& diagnostics, const char* program);

} // namespace outputcheck
