// What a recording build of a program links in besides its own code (recording.cmake): every
// allocation and release of the program's operator new and delete, and every constructor, assignment
// and destructor that runs, reported to recorder.js, which notes each with the call stack of the
// moment; and what recorder.js may ask, while the program runs, of an object whose type the lesson's
// table names (shown.cpp). A program's own build has none of it.
#include "hooks.h"
#include "shown.h"

#include <cxxabi.h>
#include <emscripten.h>
#include <emscripten/stack.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace {

EM_JS(void, reportAllocation, (void* address, std::size_t size), { recorder.allocated(address, size); });
EM_JS(void, reportRelease, (void* address), { recorder.released(address); });
EM_JS(void, reportLifetime,
      (const char* what, const void* object, const char* type, const char* demangled, int size,
       const char* members),
      { recorder.lifetime(UTF8ToString(what), object, type, demangled, size, members); });
EM_JS(void, reportEnter, (const char* name), { recorder.entered(name); });
EM_JS(void, reportVariable, (const char* name, const void* slot, int line, int until, int object),
      { recorder.declared(name, slot, line, until, object); });
EM_JS(void, reportLeave, (), { recorder.left(); });
EM_JS(void, reportStatic, (const char* name, const void* object, const char* file, int line),
      { recorder.staticObject(name, object, file, line); });
EM_JS(void, reportAccess, (const void* address, int size, int write),
      { recorder.accessed(address, size, write); });
EM_JS(void, reportReturned, (const char* called, const void* slot), { recorder.returned(called, slot); });
EM_JS(void, reportNumber, (double value), { recorder.shown.number(value); });
EM_JS(void, reportText, (const char* characters, std::size_t size),
      { recorder.shown.text(characters, size); });
EM_JS(void, reportItem, (const void* address), { recorder.shown.item(address); });
EM_JS(void, reportArray, (const void* storage, std::size_t capacity),
      { recorder.shown.array(storage, capacity); });
EM_JS(void, reportNodes, (), { recorder.shown.nodes(); });
EM_JS(void, reportNode, (const void* element), { recorder.shown.node(element); });
EM_JS(void, reportUnreadable, (), { recorder.shown.unreadable(); });

void* allocate(std::size_t size)
{
    // As the standard's own: a size of 0 still gets a block of its own.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    reportAllocation(block, size);
    return block;
}

// A released block is not freed: no later allocation is given its address, so that an address names
// one block for the whole run, and a pointer to a block released is told apart from one to whatever
// the program allocates next. A recording's run is short.
void release(void* block) noexcept
{
    if (block != nullptr) {
        reportRelease(block);
    }
}

} // namespace

void lesson::tellNumber(std::int64_t value)
{
    reportNumber(static_cast<double>(value));
}

void lesson::tellText(const std::string& value)
{
    reportText(value.data(), value.size());
}

void lesson::tellItem(const void* address)
{
    reportItem(address);
}

void lesson::tellArray(const void* storage, std::size_t capacity)
{
    reportArray(storage, capacity);
}

void lesson::tellNodes()
{
    reportNodes();
}

void lesson::tellNode(const void* element)
{
    reportNode(element);
}

void lesson::tellUnreadable()
{
    reportUnreadable();
}

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept
{
    release(block);
}

// What the program's code tells as it runs (hooks.h), and what recorder.js asks of an object whose
// type has a row in the lesson's table (shown.cpp).
extern "C" {

EMSCRIPTEN_KEEPALIVE void lesson_lifetime(int what, const void* object, const char* type,
                                          const char* demangled, int size, const char* members)
{
    reportLifetime(lesson::nameOf(static_cast<lesson::Lifetime>(what)), object, type, demangled, size,
                   members);
}

EMSCRIPTEN_KEEPALIVE void lesson_enter(const char* function)
{
    reportEnter(function);
}

EMSCRIPTEN_KEEPALIVE void lesson_variable(const char* name, const void* slot, int line, int until, int object)
{
    reportVariable(name, slot, line, until, object);
}

EMSCRIPTEN_KEEPALIVE void lesson_returned(const char* function, const void* slot)
{
    reportReturned(function, slot);
}

EMSCRIPTEN_KEEPALIVE void lesson_leave()
{
    reportLeave();
}

EMSCRIPTEN_KEEPALIVE void lesson_static(const char* name, const void* object, const char* file, int line)
{
    reportStatic(name, object, file, line);
}

EMSCRIPTEN_KEEPALIVE void lesson_access(const void* address, int size, int write)
{
    reportAccess(address, size, write);
}

// The row of the lesson's table for the type of a name, as the compiler demangles it, or nullptr.
EMSCRIPTEN_KEEPALIVE const lesson::Row* recorderRowOf(const char* type)
{
    return lesson::rowOf(type);
}

// The type of the row at a place of the table, as the compiler demangles it, or nullptr past the
// last: in a buffer of the demangler's, which the next call reuses, and which no operator new takes.
EMSCRIPTEN_KEEPALIVE const char* recorderRowType(std::size_t place)
{
    static char* demangled = nullptr;
    static std::size_t room = 0;
    const lesson::Row* row = lesson::rowAt(place);
    if (row == nullptr) {
        return nullptr;
    }
    int status = 0;
    char* made = abi::__cxa_demangle(row->type, demangled, &room, &status);
    if (made == nullptr) {
        return row->type;
    }
    demangled = made;
    return demangled;
}

EMSCRIPTEN_KEEPALIVE const char* recorderRowName(const lesson::Row* row)
{
    return row->name;
}

EMSCRIPTEN_KEEPALIVE void recorderTell(const lesson::Row* row, const void* object)
{
    row->tell(object);
}

// What the build makes of any program's objects: a pointer's bytes, and how many characters a string
// keeps inside itself before it takes a block of the heap.
EMSCRIPTEN_KEEPALIVE std::size_t recorderPointerSize()
{
    return sizeof(void*);
}

EMSCRIPTEN_KEEPALIVE std::size_t recorderStringInside()
{
    return std::string().capacity();
}

// Where the heap begins, as the linker places it: below it stand the program's static data and its
// stack, which no allocation is in.
extern char
    __heap_base; // NOLINT(bugprone-reserved-identifier,readability-identifier-naming): the linker's name
EMSCRIPTEN_KEEPALIVE const void* recorderHeapBase()
{
    return &__heap_base;
}

// Where the stack stands, from its end, the lowest address it reaches, to its base, where it begins
// and grows down from: what is neither on the heap nor there is the program's static data.
EMSCRIPTEN_KEEPALIVE std::uintptr_t recorderStackEnd()
{
    return emscripten_stack_get_end();
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t recorderStackBase()
{
    return emscripten_stack_get_base();
}

} // extern "C"
