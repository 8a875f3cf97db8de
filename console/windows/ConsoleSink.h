#pragma once

#include "ConvertingStreamBuf.h"

#include <string_view>

// Hands Windows-1252 text to a Windows console as Unicode, through WriteConsoleW, so that it shows
// right whatever code page the console has, and that code page stays as it is: each piece in one
// call.
class ConsoleSink {
public:
    // console: a console's output handle (a HANDLE), which stays open while the sink lives.
    explicit ConsoleSink(void* console) : console(console) {}

    // In one call for each kConvertingCapacity characters. A failure leaves its reason in errno,
    // where the program's write check reads it, as for a file.
    bool write(std::string_view text);
    // A console is written directly: there is nothing to flush.
    static bool flush() { return true; }

private:
    // piece: at most kConvertingCapacity characters.
    bool writePiece(std::string_view piece);

    void* console;
};

using ConsoleStreamBuf = ConvertingStreamBuf<ConsoleSink>;
