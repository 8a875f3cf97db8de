#pragma once

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// A string buffer that notes how much text it held at each flush.
class FlushRecordingBuf : public std::stringbuf {
public:
    [[nodiscard]] const std::vector<std::size_t>& flushPoints() const { return points; }

protected:
    int sync() override
    {
        points.push_back(str().size());
        return std::stringbuf::sync();
    }

private:
    std::vector<std::size_t> points;
};

// Where a text would be flushed if each line were flushed as it ends: just after each line end.
inline std::vector<std::size_t> lineEnds(const std::string& text)
{
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ends.push_back(i + 1);
        }
    }
    return ends;
}

// Collects everything written to std::cout while it lives, and where it was flushed. The old buffer
// comes back in the destructor, so a failed assertion cannot leave std::cout pointing at a dead
// stream.
class CoutCapture {
public:
    CoutCapture() : saved(std::cout.rdbuf(&buffer)) {}
    ~CoutCapture() { std::cout.rdbuf(saved); }

    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    [[nodiscard]] std::string text() const { return buffer.str(); }
    // The length of the text at each flush of std::cout, in order.
    [[nodiscard]] const std::vector<std::size_t>& flushPoints() const { return buffer.flushPoints(); }

private:
    FlushRecordingBuf buffer;
    std::streambuf* saved;
};
