#include "OutputCheck.h"

#include <cerrno>
#include <cstring>

void outputcheck::begin() noexcept
{
    errno = 0;
}

bool outputcheck::arrived(std::ostream& out, std::ostream& diagnostics, const char* program)
{
    // The reason is taken before anything else can set errno on its own account.
    const bool written = static_cast<bool>(out.flush());
    const int reason = errno;
    if (!written) {
        diagnostics << program << ": write error";
        if (reason != 0) {
            diagnostics << ": " << std::strerror(reason);
        }
        diagnostics << '\n' << std::flush;
    }
    return written;
}
