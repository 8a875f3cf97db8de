#include "PageStreamBuf.h"

#include <emscripten.h>

namespace {

// Waits for the page's next piece of input (console.js) and copies up to size bytes of it to
// buffer: the number of bytes, 0 at the end of input, less than 0 when the input failed.
EM_ASYNC_JS(int, readFromPage, (char* buffer, int size), { return await webConsole.read(buffer, size); });

} // namespace

PageStreamBuf::int_type PageStreamBuf::underflow()
{
    const int size = readFromPage(text.data(), static_cast<int>(text.size()));
    if (size <= 0) {
        return traits_type::eof();
    }
    setg(text.data(), text.data(), text.data() + size);
    return traits_type::to_int_type(text[0]);
}
