#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string_view>
#include <utility>

// How much Windows-1252 text a converting buffer holds before it hands it on unasked: the longest line
// that still reaches its destination in one write.
inline constexpr std::size_t kConvertingCapacity = 256;

// Hands text to writePiece in pieces of at most kConvertingCapacity characters, which is what a sink
// converts at once, until one fails: whether all of them were written.
template <typename WritePiece> bool writeInPieces(std::string_view text, WritePiece writePiece)
{
    for (std::size_t start = 0; start < text.size(); start += kConvertingCapacity) {
        if (!writePiece(text.substr(start, kConvertingCapacity))) {
            return false;
        }
    }
    return true;
}

// Collects the program's Windows-1252 text and hands it to a sink, which converts it and writes it
// on: at a flush, so that a line that is flushed as it ends reaches its destination in one write, and
// whenever kConvertingCapacity characters are held. What is still held when the buffer ends is handed
// on too, without the sink's flush.
// A Sink has
//   bool write(std::string_view text)   converts text and writes it, in one piece when it holds at
//                                       most kConvertingCapacity characters, as a buffer hands it on,
//                                       and a longer text in pieces of that many: whether all of it
//                                       was written
//   bool flush()                        flushes what it writes to, after a write at a flush: whether
//                                       that succeeded
template <typename Sink> class ConvertingStreamBuf final : public std::streambuf {
public:
    explicit ConvertingStreamBuf(Sink sink) : sink(std::move(sink))
    {
        setp(text.data(), text.data() + text.size());
    }

    ~ConvertingStreamBuf() override
    {
        try {
            passOn();
        } catch (...) {
            // A destructor has no one to tell: the text is lost, as text written to a full disk is.
        }
    }

    ConvertingStreamBuf(const ConvertingStreamBuf&) = delete;
    ConvertingStreamBuf& operator=(const ConvertingStreamBuf&) = delete;
    ConvertingStreamBuf(ConvertingStreamBuf&&) = delete;
    ConvertingStreamBuf& operator=(ConvertingStreamBuf&&) = delete;

protected:
    int_type overflow(int_type character) override
    {
        if (!passOn()) {
            return traits_type::eof();
        }
        if (traits_type::eq_int_type(character, traits_type::eof())) {
            return traits_type::not_eof(character);
        }
        return sputc(traits_type::to_char_type(character));
    }

    int sync() override { return passOn() && sink.flush() ? 0 : -1; }

private:
    // Hands the text held here to the sink and empties the buffer, whether the sink took it or not.
    bool passOn()
    {
        const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(text.data(), text.data() + text.size());
        return held.empty() || sink.write(held);
    }

    Sink sink;
    std::array<char, kConvertingCapacity> text{};
};
