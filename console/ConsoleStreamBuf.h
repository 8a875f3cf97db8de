#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

// Hands Windows-1252 text to a Windows console as Unicode, through WriteConsoleW, so that it shows
// right whatever code page the console has, and that code page stays as it is.
// The text collects here until a flush, which hands it on in one call: a line that is flushed as it
// ends reaches the console in one write.
class ConsoleStreamBuf final : public std::streambuf {
public:
    // console: a console's output handle (a HANDLE), which stays open while the buffer lives.
    explicit ConsoleStreamBuf(void* console);

    // Hands on what is still held here.
    ~ConsoleStreamBuf() override;

    ConsoleStreamBuf(const ConsoleStreamBuf&) = delete;
    ConsoleStreamBuf& operator=(const ConsoleStreamBuf&) = delete;
    ConsoleStreamBuf(ConsoleStreamBuf&&) = delete;
    ConsoleStreamBuf& operator=(ConsoleStreamBuf&&) = delete;

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    // Converts the text held here, writes it to the console in one call and empties the buffer.
    bool passOn();

    static constexpr std::size_t kCapacity = 256;

    void* console;
    std::array<char, kCapacity> text{};
};
