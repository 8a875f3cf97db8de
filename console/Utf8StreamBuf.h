#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

// Hands Windows-1252 text on to another stream buffer as UTF-8, for a terminal that shows UTF-8.
// The text collects here until a flush, which passes it on in one piece and then flushes the target,
// so a line that is flushed as it ends still reaches the terminal in one write.
class Utf8StreamBuf final : public std::streambuf {
public:
    // The target must outlive the buffer.
    explicit Utf8StreamBuf(std::streambuf* target);

    // Passes on what is still held here, without flushing the target.
    ~Utf8StreamBuf() override;

    Utf8StreamBuf(const Utf8StreamBuf&) = delete;
    Utf8StreamBuf& operator=(const Utf8StreamBuf&) = delete;
    Utf8StreamBuf(Utf8StreamBuf&&) = delete;
    Utf8StreamBuf& operator=(Utf8StreamBuf&&) = delete;

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    // Converts the text held here, hands it to the target in one call and empties the buffer.
    bool passOn();

    // How much text the buffer holds before it passes it on unasked: the longest line that still
    // reaches the target in one write.
    static constexpr std::size_t kCapacity = 256;

    std::streambuf* target;
    std::array<char, kCapacity> text{};
};
