#pragma once

#ifndef _WIN32
#include <memory>
#include <streambuf>

class Utf8StreamBuf;
#endif

// Makes the program's Windows-1252 text readable on the console it runs in, for as long as it lives,
// and gives back what it changed when it ends. Files and pipes get the bytes unchanged.
// - On Linux, a terminal whose locale uses UTF-8 gets std::cout converted to UTF-8.
// - On Windows, a console is switched to code page 1252.
// Create it before the first output and keep it until the program ends.
class ConsoleOutput {
public:
    ConsoleOutput();
    ~ConsoleOutput();

    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;
    ConsoleOutput(ConsoleOutput&&) = delete;
    ConsoleOutput& operator=(ConsoleOutput&&) = delete;

private:
#ifdef _WIN32
    // The console's code page as found, to give back; 0 while the console is left alone.
    unsigned int foundCodePage = 0;
#else
    // Null while std::cout is left alone.
    std::unique_ptr<Utf8StreamBuf> converter;
    std::streambuf* original = nullptr;
#endif
};
