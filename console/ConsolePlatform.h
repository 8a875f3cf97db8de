#pragma once

// The console library's own: what this platform's Console puts in front of std::cout and std::cin.
// Each platform defines them in its own folder (posix/, windows/, web/), and the build compiles the
// one of the platform it builds for.

#include <memory>
#include <streambuf>

namespace platform {

// The buffer that std::cout writes through, in front of its own buffer target; null where std::cout
// is left alone.
std::unique_ptr<std::streambuf> outputInFront(std::streambuf* target);

// The buffer that std::cin reads from instead of its own; null where std::cin is left alone.
std::unique_ptr<std::streambuf> inputInFront();

} // namespace platform
