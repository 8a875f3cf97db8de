// A program for the web tests alone. It ends as its case says, before its first read or after it,
// so that the tests see each ending on the page and under Node.js, and it echoes what it reads, so
// that they see each path of the read. The case is the page's fragment (probe.html#CASE) or, under
// Node.js, the first argument:
//   return, exit, abort, trap      ends so before it reads: returns 3, exit(4), abort(), a trap
//   escape, reject                 while it waits in its read, an error escapes every handler, or a
//                                  promise is rejected that nothing handles
//   CASE-after-read                the same once it has read a word
//   echo                           writes each word it reads as "[WORD]" on a line, then returns 0
//   cut-short                      writes a UTF-8 sequence cut short as its last byte, then returns 0
//   says                           Emscripten's own error output says a line, then it returns 0
//   throw-at-exit                  returns 0, and then an error is thrown: under Node.js by a handler
//                                  of the process's exit, on a page in the task after
//   static                         returns 0, and then a static object's destructor writes "static
//                                  destroyed" on a line, as the program exits
// Its first line is "case CASE".
#include "Console.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string_view>

namespace {

EM_JS(void, probeCase, (char* buffer, int size), {
    var name = typeof location == "object" ? location.hash.slice(1) : (process.argv[2] || "");
    stringToUTF8(name, buffer, size);
});

// As soon as the program has handed control back to the page, to wait in its read: an error thrown
// where nothing catches it, or a rejected promise that nothing handles.
EM_JS(void, escapeWhileReading, (int rejected), {
    if (rejected) {
        Promise.reject(new Error("rejected"));
    } else {
        queueMicrotask(function() { throw new Error("escaped"); });
    }
});

// An error once the program has ended, as what runs at its exit throws it.
EM_JS(void, throwAtExit, (), {
    if (typeof location == "object") {
        setTimeout(
            function() { throw new Error("at exit"); }, 0);
    } else {
        process.on(
            "exit", function() { throw new Error("at exit"); });
    }
});

// A line through the function that Emscripten writes its own error messages with.
EM_JS(void, emscriptenSays, (), { err("probe: a word of emscripten's"); });

constexpr std::string_view kAfterRead = "-after-read";

// A static object, destroyed once main has returned, which writes its line then where the case asks it
// to.
struct Farewell {
    bool says = false;
    Farewell() = default;
    Farewell(const Farewell&) = delete;
    Farewell(Farewell&&) = delete;
    Farewell& operator=(const Farewell&) = delete;
    Farewell& operator=(Farewell&&) = delete;
    ~Farewell()
    {
        if (says) {
            std::cout << "static destroyed" << std::endl;
        }
    }
};
Farewell farewell;

} // namespace

int main()
{
    const Console console;
    char name[32] = {}; // NOLINT(modernize-avoid-c-arrays)
    probeCase(name, sizeof name - 1);
    std::string_view ending = name;
    std::cout << "case " << ending << std::endl;

    if (ending == "cut-short") {
        // The first of the two bytes of "\u00E9", and no more.
        const char lead = '\xC3';
        return write(STDOUT_FILENO, &lead, 1) == 1 ? 0 : 1;
    }
    if (ending == "throw-at-exit") {
        throwAtExit();
        return 0;
    }
    if (ending == "says") {
        emscriptenSays();
        return 0;
    }
    if (ending == "static") {
        farewell.says = true;
        return 0;
    }
    const bool echo = ending == "echo";
    bool afterRead =
        ending.size() > kAfterRead.size() && ending.substr(ending.size() - kAfterRead.size()) == kAfterRead;
    if (afterRead) {
        ending.remove_suffix(kAfterRead.size());
    }
    const bool escapes = ending == "escape" || ending == "reject";
    // As pellarno reads its word, and in one place as it does, so that the reads take its paths.
    char word[100]; // NOLINT(modernize-avoid-c-arrays)
    while (echo || afterRead || escapes) {
        if (escapes && !afterRead) {
            escapeWhileReading(ending == "reject" ? 1 : 0);
        }
        if (!(std::cin >> std::setw(sizeof word) >> word)) {
            break;
        }
        if (echo) {
            std::cout << '[' << word << ']' << std::endl;
        } else {
            std::cout << "read " << word << std::endl;
            afterRead = false;
        }
    }
    if (echo) {
        return 0;
    }
    if (ending == "exit") {
        std::exit(4);
    }
    if (ending == "abort") {
        std::abort();
    }
    if (ending == "trap") {
        __builtin_trap();
    }
    return 3;
}
