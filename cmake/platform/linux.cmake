# Linux, natively or cross-built (arm64, run under qemu-user): the programs themselves, their manual
# pages compressed as Debian installs them, and a .tar.gz by default.

# The console: a terminal gets UTF-8 when the user's locale asks for it, and a read waits as it
# does, so no frames need to unwind for it.
set(PELLARNO_CONSOLE_SOURCES posix/ConsolePosix.cpp posix/UserLocale.cpp)
set(PELLARNO_CONSOLE_LINK_OPTIONS "")
set(PELLARNO_CONSOLE_TEST_SOURCES posix/PlatformConverter.cpp posix/UserLocale_test.cpp)
set(PELLARNO_READ_FRAMES "")

find_program(GZIP gzip REQUIRED)
set(PELLARNO_MANUAL_SUFFIX .1.gz)
# -n leaves the name and time out of the header, so the same page always compresses the same.
set(PELLARNO_MANUAL_COMMAND "${GZIP}" -9 -n -c)
set(PELLARNO_MANUAL_DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(PELLARNO_DELIVERS programs)
set(PELLARNO_DEFAULT_PACKAGE_FORMAT TGZ)
# An archive is named for the system and the processor: pellarno-VERSION-Linux-x86_64.
set(PELLARNO_PACKAGE_SYSTEM "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
# What a stripped program loses besides its symbols, as Debian's own tools strip.
set(PELLARNO_STRIPPED_SECTIONS .comment .note)

# The tests run a program as it is, or under qemu-user in a cross build, and have a terminal that
# shows the bytes it writes, strace, a closed standard output and exceptions that can be caught;
# Valgrind's memcheck runs only what this machine runs itself.
set(PELLARNO_TEST_TARGET linux)
set(PELLARNO_TEST_FIXTURE "")
set(PELLARNO_TEST_FIXTURE_SETUP "")
set(PELLARNO_UNIT_TEST_LINK_OPTIONS "")
set(PELLARNO_TESTS_CAN terminal strace closed-output exceptions)
set(PELLARNO_TESTS_CANNOT "")
if(CMAKE_CROSSCOMPILING)
    list(APPEND PELLARNO_TESTS_CANNOT memcheck)
else()
    list(APPEND PELLARNO_TESTS_CAN memcheck)
endif()
# clang-tidy reads the compile commands as they are.
set(PELLARNO_TIDY_ARGUMENTS "")
