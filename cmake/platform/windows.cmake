# 64-bit Windows, cross-built with MinGW-w64 (cmake/mingw-w64-x86_64.cmake) and run under Wine: the
# programs, their manual pages as HTML beside them, and a .zip by default.

# The console: a console gets Unicode through WriteConsoleW, and a read waits as it does, so no
# frames need to unwind for it.
set(PELLARNO_CONSOLE_SOURCES windows/ConsoleWindows.cpp windows/ConsoleSink.cpp)
set(PELLARNO_CONSOLE_LINK_OPTIONS "")
set(PELLARNO_CONSOLE_TEST_SOURCES windows/PlatformConverter.cpp windows/ConsoleSink_test.cpp)
set(PELLARNO_READ_FRAMES "")

find_program(MANDOC mandoc REQUIRED)
set(PELLARNO_MANUAL_SUFFIX .html)
# -W warning: a page that mandoc warns of fails the build.
set(PELLARNO_MANUAL_COMMAND "${MANDOC}" -T html -W warning)
# No man reads them there: they stand beside the programs.
set(PELLARNO_MANUAL_DESTINATION "${CMAKE_INSTALL_BINDIR}")

set(PELLARNO_DELIVERS programs)
set(PELLARNO_DEFAULT_PACKAGE_FORMAT ZIP)
# The .zip has cpack's own name for the system, pellarno-VERSION-win64, and a stripped program loses
# its symbols alone.
set(PELLARNO_PACKAGE_SYSTEM "")
set(PELLARNO_STRIPPED_SECTIONS "")

# The tests run a program under Wine, whose Windows programs write CR LF, with one Wine server and
# one set of Wine's services for the whole run, started first: each test's program then starts and
# ends in a fraction of a second. A standard output can be closed, and exceptions can be caught; a
# terminal gives the program a Windows console instead of showing its bytes (tests/windows checks
# that console).
set(PELLARNO_TEST_TARGET windows)
set(PELLARNO_TEST_FIXTURE wine.start-server)
set(PELLARNO_TEST_FIXTURE_SETUP ${CMAKE_CROSSCOMPILING_EMULATOR} --start-server)
set(PELLARNO_UNIT_TEST_LINK_OPTIONS "")
set(PELLARNO_TESTS_CAN closed-output exceptions)
set(PELLARNO_TESTS_CANNOT terminal strace memcheck)
# clang-tidy reads the compile commands as they are.
set(PELLARNO_TIDY_ARGUMENTS "")
