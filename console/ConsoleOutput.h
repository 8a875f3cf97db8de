#pragma once

#include <memory>
#include <ostream>
#include <streambuf>

// Makes the program's Windows-1252 text readable on the console it runs in, for as long as it lives,
// and changes nothing that the console shares with other programs. Files and pipes get the bytes
// unchanged.
// - On Linux, a terminal whose locale uses UTF-8 (userLocaleUsesUtf8) gets std::cout converted to
//   UTF-8 (Utf8StreamBuf).
// - On Windows, a console gets std::cout as Unicode text (ConsoleStreamBuf); its code pages stay as
//   they are, so no ending of the program can leave them changed.
// Create it before the first output and keep it until the program ends.
class ConsoleOutput {
public:
    // For std::cout, with the converter that its standard output asks for, if any.
    ConsoleOutput();
    // Puts converter in front of stream's buffer; a null converter leaves the stream alone.
    ConsoleOutput(std::ostream& stream, std::unique_ptr<std::streambuf> converter);
    // Flushes, and puts the stream's own buffer back; a write failure stays on record in its state.
    ~ConsoleOutput();

    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;
    ConsoleOutput(ConsoleOutput&&) = delete;
    ConsoleOutput& operator=(ConsoleOutput&&) = delete;

private:
    std::ostream& stream;
    // The converting buffer in front of the stream and the buffer it stands in for; both null while
    // the stream is left alone.
    std::unique_ptr<std::streambuf> converter;
    std::streambuf* original = nullptr;
};
