#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Collects everything written to std::cout while it lives. The old buffer comes back in the
// destructor, so a failed assertion cannot leave std::cout pointing at a dead stream.
class CoutCapture {
public:
    CoutCapture() : saved(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved); }

    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* saved;
};
