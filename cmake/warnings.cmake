# The warnings that every C++ target of this tree builds with, under GCC and Clang: those of the
# programs (CMakeLists.txt) and those of the lesson's compiler plugin, a build of its own
# (lesson/plugin/).
set(PELLARNO_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
                      -Woverloaded-virtual)
