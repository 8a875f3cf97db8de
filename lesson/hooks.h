#pragma once
// The calls by which a recording build's own code tells its recorder what it does: the compiler
// plugin (LifetimePass.cpp) puts them into the program's functions, and recorder.cpp defines them and
// hands each on to recorder.js. Both read them here: a definition of another shape does not compile,
// and the plugin declares each in the code it compiles by the type written here. A parameter is an
// int or a pointer, as the plugin gives them.

namespace lesson {

// What a constructor, an assignment or a destructor does to the object it runs on, told as it begins
// and, for a constructor and a destructor, as it ends.
enum class Lifetime : int {
    Constructs,
    CopyConstructs,
    MoveConstructs,
    CopyAssigns,
    MoveAssigns,
    DestroyBegins,
    DestroyEnds,
    ConstructEnds,
};

// The name by which a recording writes it (recorder.js), and record.js reads it.
constexpr const char* nameOf(Lifetime what)
{
    switch (what) {
    case Lifetime::Constructs:
        return "construct";
    case Lifetime::CopyConstructs:
        return "copy";
    case Lifetime::MoveConstructs:
        return "move";
    case Lifetime::CopyAssigns:
        return "copy-assign";
    case Lifetime::MoveAssigns:
        return "move-assign";
    case Lifetime::DestroyBegins:
        return "destroy";
    case Lifetime::DestroyEnds:
        return "destroyed";
    case Lifetime::ConstructEnds:
        return "constructed";
    }
    return "";
}

} // namespace lesson

extern "C" {

// A constructor, assignment or destructor (what, a Lifetime) on the object at its address, of the
// class the debugger names (type) and the one its mangled name demangles to, of size bytes, with the
// pointers among its members as "NAME@OFFSET;" each, as a constructor begins ("" otherwise).
void lesson_lifetime(int what, const void* object, const char* type, const char* demangled, int size,
                     const char* members);
// A function of the program's own begins; a pointer or an object of it (object 1) is declared at
// slot, with the lines from its declaration to the end of its scope (0 for the function's end); a
// pointer of it at slot is given what function returned; and it ends.
void lesson_enter(const char* function);
void lesson_variable(const char* name, const void* slot, int line, int until, int object);
void lesson_returned(const char* function, const void* slot);
void lesson_leave();
// A static object of class type of the program's own, by its name, where it stands and the file and
// the line that declare it: told before any such object is made.
void lesson_static(const char* name, const void* object, const char* file, int line);
// A read or (write 1) a write of size bytes at address by the program's own code through a pointer,
// before it.
void lesson_access(const void* address, int size, int write);

} // extern "C"
