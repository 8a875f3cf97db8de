// Windows: a console gets Unicode, whatever its code page; input is read as it comes.
#include "ConsolePlatform.h"

#include "ConsoleSink.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// std::cout's own buffer is not needed for a console, which is written directly.
std::unique_ptr<std::streambuf> platform::outputInFront(std::streambuf* /*target*/)
{
    // Fails for a file, a pipe and a missing handle alike: they get the bytes as they are.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(output, &mode) == 0) {
        return nullptr;
    }
    return std::make_unique<ConsoleStreamBuf>(ConsoleSink(output));
}

std::unique_ptr<std::streambuf> platform::inputInFront()
{
    return nullptr;
}
