#pragma once

#include <memory>
#include <ostream>
#include <streambuf>

// The program's console, for as long as it lives: makes the program's Windows-1252 text readable on
// it, and changes nothing that the console shares with other programs. Files and pipes get the bytes
// unchanged.
// - On Linux, a terminal whose locale uses UTF-8 (userLocaleUsesUtf8) gets std::cout converted to
//   UTF-8 (Utf8StreamBuf).
// - On Windows, a console gets std::cout as Unicode text (ConsoleStreamBuf); its code pages stay as
//   they are, so no ending of the program can leave them changed.
// - On a web page, which shows UTF-8, std::cout is always converted (Utf8StreamBuf), and std::cin
//   reads what the user types into the page (PageStreamBuf), waiting for it.
// Create it before the first output and keep it until the program ends.
class Console {
public:
    // For std::cout, with the converter that its standard output asks for, if any, and on a web page
    // for std::cin.
    Console();
    // Puts converter in front of stream's buffer; a null converter leaves the stream alone.
    Console(std::ostream& stream, std::unique_ptr<std::streambuf> converter);
    // Flushes, and puts the streams' own buffers back; a write failure stays on record in the
    // stream's state.
    ~Console();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    Console(Console&&) = delete;
    Console& operator=(Console&&) = delete;

private:
    std::ostream& stream;
    // The converting buffer in front of the stream and the buffer it stands in for; both null while
    // the stream is left alone.
    std::unique_ptr<std::streambuf> converter;
    std::streambuf* original = nullptr;
#ifdef __EMSCRIPTEN__
    // On a web page: the page's input in front of std::cin, and std::cin's own buffer.
    std::unique_ptr<std::streambuf> input;
    std::streambuf* originalInput = nullptr;
#endif
};
