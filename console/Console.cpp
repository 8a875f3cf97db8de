#include "Console.h"

#include "ConsolePlatform.h"

#include <iostream>
#include <utility>

Console::Console() : output(std::cout, outputInFront(std::cout.rdbuf())), input(std::cin, inputInFront()) {}

Console::Console(std::ostream& stream, std::unique_ptr<std::streambuf> converter)
    : output(stream, std::move(converter)), input(std::cin, nullptr)
{
}

Console::InFront::InFront(std::ios& stream, std::unique_ptr<std::streambuf> buffer)
    : stream(stream), buffer(std::move(buffer))
{
    if (this->buffer == nullptr) {
        return;
    }
    // Changing a stream's buffer clears its state, which the stream keeps.
    const std::ios::iostate state = stream.rdstate();
    own = stream.rdbuf(this->buffer.get());
    stream.setstate(state);
}

Console::InFront::~InFront()
{
    if (buffer == nullptr) {
        return;
    }
    // What the buffer still holds is handed on first, as a flush of the stream would.
    std::ios::iostate state = stream.rdstate();
    if (buffer->pubsync() == -1) {
        state |= std::ios::badbit;
    }
    stream.rdbuf(own);
    stream.setstate(state);
}
