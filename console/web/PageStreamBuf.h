#pragma once

#include <array>
#include <streambuf>

// std::cin's buffer on a web page: reads what the user types into the page, and waits for it as a
// terminal read waits, until a line is entered or the input ends. Nothing is read before the
// program asks. The wait hands control back to the browser (the build's ASYNCIFY), so the page
// stays alive while the program waits in its own read.
class PageStreamBuf final : public std::streambuf {
protected:
    int_type underflow() override;

private:
    // As much of a typed line as one read takes; the rest comes with the next.
    std::array<char, 256> text{};
};
