// What a recording build of a program links in besides its own code (lesson/CMakeLists.txt): every
// allocation and release of the program's operator new and delete reported to recorder.js, which
// notes it with the call stack of the moment, and what recorder.js may ask of the register's items
// and item lists while the program runs. A program's own build has none of it.
#include "Item.h"
#include "ItemCatalogue.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace {

EM_JS(void, reportAllocation, (void* address, std::size_t size), { recorder.allocated(address, size); });
EM_JS(void, reportRelease, (void* address), { recorder.released(address); });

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

void release(void* block) noexcept
{
    if (block != nullptr) {
        reportRelease(block);
        std::free(block);
    }
}

} // namespace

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

// What recorder.js asks of an item or an item list, by its address, which it knows to be one.
extern "C" {

EMSCRIPTEN_KEEPALIVE std::int32_t recorderItemNumber(const Item* item)
{
    return item->getItemNo();
}

EMSCRIPTEN_KEEPALIVE const char* recorderItemDescription(const Item* item)
{
    return item->getDescription().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t recorderItemDescriptionSize(const Item* item)
{
    return item->getDescription().size();
}

EMSCRIPTEN_KEEPALIVE Item* const* recorderListItems(const ItemList* list)
{
    return list->data();
}

EMSCRIPTEN_KEEPALIVE std::size_t recorderListSize(const ItemList* list)
{
    return list->size();
}

EMSCRIPTEN_KEEPALIVE std::size_t recorderListCapacity(const ItemList* list)
{
    return list->capacity();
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

} // extern "C"
