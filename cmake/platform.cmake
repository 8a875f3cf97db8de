# What the file of a platform in cmake/platform/ says: all that the platform decides, in these
# variables, every one of them, if only to nothing (set(NAME "")); everything else in the build asks
# them what the platform has. The file may add its own flags to project_options too.
set(PELLARNO_PLATFORM_VARIABLES
    # the console's own sources for it, below console/, and what a program that links the console
    # links with
    PELLARNO_CONSOLE_SOURCES
    PELLARNO_CONSOLE_LINK_OPTIONS
    # the console tests' own sources, below tests/console/
    PELLARNO_CONSOLE_TEST_SOURCES
    # where a program's read waits by unwinding its stack (the web): the functions that can be on
    # the stack then
    PELLARNO_READ_FRAMES
    # how the manual pages are made (the command writes a page given to it to standard output) and
    # where they are installed, if at all
    PELLARNO_MANUAL_SUFFIX
    PELLARNO_MANUAL_COMMAND
    PELLARNO_MANUAL_DESTINATION
    # what the build delivers: programs, or pages (page/)
    PELLARNO_DELIVERS
    # the package that cpack makes unless told otherwise
    PELLARNO_DEFAULT_PACKAGE_FORMAT
    # what an archive's name says after the version, if not cpack's own
    PELLARNO_PACKAGE_SYSTEM
    # what a stripped program loses besides its symbols, if anything
    PELLARNO_STRIPPED_SECTIONS
    # how the program tests read what a program writes: linux, windows (CR LF) or web (UTF-8)
    PELLARNO_TEST_TARGET
    # a test that every test that runs a program needs first, if any, and its command
    PELLARNO_TEST_FIXTURE
    PELLARNO_TEST_FIXTURE_SETUP
    # what a unit test program links with
    PELLARNO_UNIT_TEST_LINK_OPTIONS
    # of PELLARNO_TEST_CAPABILITIES, what the tests have, and what they do not
    PELLARNO_TESTS_CAN
    PELLARNO_TESTS_CANNOT
    # what clang-tidy needs to be told of the compiler
    PELLARNO_TIDY_ARGUMENTS)

# What a program test can need of the platform (add_program_test's NEEDS): a terminal that shows the
# bytes a program writes, strace, a standard output that can be closed, Valgrind's memcheck, and
# exceptions that can be caught. A platform's file says of each either that its tests have it or
# that they do not, so that a capability dropped from the one list is not lost unseen, with the tests
# that need it.
set(PELLARNO_TEST_CAPABILITIES terminal strace closed-output memcheck exceptions)

# Includes a platform's file, and fails, naming the variable and the file, when the file leaves one of
# PELLARNO_PLATFORM_VARIABLES unset or says of a capability neither or both.
# usage: include_platform(FILE)
macro(include_platform platform_file)
    include("${platform_file}")
    foreach(platform_variable IN LISTS PELLARNO_PLATFORM_VARIABLES)
        if(NOT DEFINED ${platform_variable})
            message(FATAL_ERROR "${platform_file} leaves ${platform_variable} unset: a platform's file sets every "
                                "variable that cmake/platform.cmake lists, if only to nothing, as "
                                "set(${platform_variable} \"\")")
        endif()
    endforeach()
    foreach(platform_capability IN LISTS PELLARNO_TESTS_CAN PELLARNO_TESTS_CANNOT)
        if(NOT platform_capability IN_LIST PELLARNO_TEST_CAPABILITIES)
            message(FATAL_ERROR "${platform_file} names ${platform_capability}, which is none of the tests' "
                                "capabilities: ${PELLARNO_TEST_CAPABILITIES}")
        endif()
    endforeach()
    foreach(platform_capability IN LISTS PELLARNO_TEST_CAPABILITIES)
        if(platform_capability IN_LIST PELLARNO_TESTS_CAN AND platform_capability IN_LIST PELLARNO_TESTS_CANNOT)
            message(FATAL_ERROR "${platform_file} says both that its tests have ${platform_capability} "
                                "(PELLARNO_TESTS_CAN) and that they do not (PELLARNO_TESTS_CANNOT)")
        elseif(NOT platform_capability IN_LIST PELLARNO_TESTS_CAN AND NOT platform_capability IN_LIST
                                                                      PELLARNO_TESTS_CANNOT)
            message(FATAL_ERROR "${platform_file} says neither that its tests have ${platform_capability} "
                                "(PELLARNO_TESTS_CAN) nor that they do not (PELLARNO_TESTS_CANNOT), and "
                                "the tests that need it would be lost unseen")
        endif()
    endforeach()
endmacro()
