#include <cerrno>
#include <cstring>
#include <iostream>

int main()
{
    std::cout << 5 << '/' << 6 << '/' << 92;

    // Flushed here rather than left to the exit, where a failed write would go unseen.
    if (!std::cout.flush()) {
        const int writeError = errno;
        std::cerr << "slashprint: write error";
        if (writeError != 0) {
            std::cerr << ": " << std::strerror(writeError);
        }
        std::cerr << '\n';
        return 1;
    }
    return 0;
}
