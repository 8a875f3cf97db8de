#include "Console.h"

#include "ConsolePlatform.h"

#include <iostream>
#include <utility>

namespace {

// Puts state's bits on the stream's record without ever throwing: the standard sets them before it
// throws for an exception mask that asks for it, so they are kept either way. A Console must not end
// the program from a destructor, nor leave a stream behind that points at a buffer it took away.
void keepOnRecord(std::ios& stream, std::ios::iostate state) noexcept
{
    try {
        stream.setstate(state);
    } catch (const std::ios::failure&) {
        // The bits are set: the failure is on record, where the stream's owner reads it.
    }
}

} // namespace

Console::Console()
    : output(std::cout, platform::outputInFront(std::cout.rdbuf())), input(std::cin, platform::inputInFront())
{
}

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
    keepOnRecord(stream, state);
}

Console::InFront::~InFront()
{
    if (buffer == nullptr) {
        return;
    }
    // What the buffer still holds is handed on first, as a flush of the stream would.
    const bool flushed = buffer->pubsync() != -1;
    // Redirections end last in, first out: a buffer that was put in front of this one and is still
    // there is someone else's to take away.
    if (stream.rdbuf() == buffer.get()) {
        const std::ios::iostate state = stream.rdstate();
        stream.rdbuf(own);
        keepOnRecord(stream, state);
    }
    if (!flushed) {
        keepOnRecord(stream, std::ios::badbit);
    }
}
