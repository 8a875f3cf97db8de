#pragma once

#include <ios>
#include <memory>
#include <ostream>
#include <streambuf>

// The program's console, for as long as it lives: makes the program's Windows-1252 text readable on
// it, and changes nothing that the console shares with other programs. Files and pipes get the bytes
// unchanged. What it puts in front of std::cout and std::cin is the platform's, chosen by the build:
// - on Linux, a terminal whose locale uses UTF-8 (posix/UserLocale.h) gets std::cout converted to
//   UTF-8 (Utf8StreamBuf);
// - on Windows, a console gets std::cout as Unicode text (windows/ConsoleSink.h); its code pages
//   stay as they are, so no ending of the program can leave them changed;
// - on a web page, which shows UTF-8, std::cout is always converted (Utf8StreamBuf), and std::cin
//   reads what the user types into the page (web/PageStreamBuf.h), waiting for it.
// Create it before the first output and keep it until the program ends. Whatever else puts a buffer
// in front of the same streams meanwhile takes it away again first: redirections end last in, first
// out.
class Console {
public:
    // For std::cout and std::cin, with what the platform puts in front of them, if anything.
    Console();
    // Puts converter in front of stream's buffer; a null converter leaves the stream alone, and
    // std::cin is left alone either way.
    Console(std::ostream& stream, std::unique_ptr<std::streambuf> converter);

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    Console(Console&&) = delete;
    Console& operator=(Console&&) = delete;
    // Flushes, and puts the streams' own buffers back; a write failure stays on record in the
    // stream's state. Never throws, whatever the streams' exception masks.
    ~Console() = default;

private:
    // A stream with a buffer put in front of its own for as long as this lives, or, with no buffer,
    // a stream left alone. The stream keeps its state across both changes of buffer, so a failure
    // met in between stays on record; neither change throws, whatever the stream's exception mask.
    class InFront {
    public:
        InFront(std::ios& stream, std::unique_ptr<std::streambuf> buffer);
        // Flushes the buffer in front, then puts the stream's own back, if the buffer in front is
        // still this one's: one that another has put in front since is left to them.
        ~InFront();

        InFront(const InFront&) = delete;
        InFront& operator=(const InFront&) = delete;
        InFront(InFront&&) = delete;
        InFront& operator=(InFront&&) = delete;

    private:
        std::ios& stream;
        // The buffer in front and the stream's own, which it stands in for; both null while the
        // stream is left alone.
        std::unique_ptr<std::streambuf> buffer;
        std::streambuf* own = nullptr;
    };

    InFront output;
    InFront input;
};
