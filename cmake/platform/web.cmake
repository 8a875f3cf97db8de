# The web, built with emscripten (cmake/emscripten.cmake): each program a page, one file that holds
# the program and its manual page and fetches nothing, and the two pages in a .zip by default. The
# same programs run under Node.js, where the tests run them.

# A page is downloaded whole, so a web build is made for size, across the whole program at its link.
target_compile_options(project_options INTERFACE -Oz -flto)
target_link_options(project_options INTERFACE -Oz -flto)

# The console: a page shows UTF-8, and std::cin waits in its read for what the user types, which
# unwinds the program's stack to the browser and winds it up again (ASYNCIFY). Its JavaScript side,
# web/console.js and web/library.js, is what makes a program a page (page/).
set(PELLARNO_CONSOLE_SOURCES web/ConsoleWeb.cpp web/PageStreamBuf.cpp)
set(PELLARNO_CONSOLE_LINK_OPTIONS -sASYNCIFY)
# Its tests hold it against the C library's iconv, which here is musl's, as POSIX has it.
set(PELLARNO_CONSOLE_TEST_SOURCES posix/PlatformConverter.cpp)

# The read list: the only functions of a page's program that are made able to unwind, those that can
# be on the stack while its read waits. The whole program made so would make the program's script
# some 60% larger (pellarno's 336 KB instead of 205 KB, with emscripten 3.1.6). They are main, into
# which the extraction of a word and its sentry are inlined; the comparison and the iterator through
# which the sentry skips blanks; the stream buffer's reads; and the page's underflow. Which of them
# stay functions of their own depends on inlining, so each family is taken whole, and the patterns
# take libc++'s "> >" and ">>" alike.
# A pattern that matches no function fails the link (cmake/emscripten-link.sh, whose guard
# tests/web checks); a frame that no pattern takes stops the program at its first read, which the
# web tests drive on every path. When either happens, the frames are found again by linking
# pellarno once with -sASYNCIFY_ADVISE=1 in place of -sASYNCIFY_ONLY=@...: emcc then says, in
# binaryen's spelling ("\28" is "(", "\20" a blank), why each function could unwind, such as
# "PageStreamBuf::underflow\28\29 can change the state due to readFromPage" and "main can change the
# state due to std::__2::basic_streambuf<char\2c\20std::__2::char_traits<char>\20>::sgetc\28\29".
# The list takes the functions on that chain, from main down to readFromPage, each family by a
# pattern.
set(PELLARNO_READ_FRAMES
    "main"
    "bool std::__2::operator!=<char, std::__2::char_traits<char>*>(*)"
    "std::__2::istreambuf_iterator<char, std::__2::char_traits<char>*>::*"
    "std::__2::basic_streambuf<char, std::__2::char_traits<char>*>::*"
    "PageStreamBuf::*")

# The manual pages, as HTML fragments that each page holds.
find_program(MANDOC mandoc REQUIRED)
set(PELLARNO_MANUAL_SUFFIX .1.html)
# -O fragment: no document of its own around it; -W warning: a page that mandoc warns of fails.
set(PELLARNO_MANUAL_COMMAND "${MANDOC}" -T html -O fragment -W warning)
set(PELLARNO_MANUAL_DESTINATION "")

set(PELLARNO_DELIVERS pages)
set(PELLARNO_DEFAULT_PACKAGE_FORMAT ZIP)
set(PELLARNO_PACKAGE_SYSTEM web)
# A page holds its program as it is built.
set(PELLARNO_STRIPPED_SECTIONS "")

# The tests run a program under Node.js, on the same console as on its page but for the standard
# streams, where it writes UTF-8. Node.js puts /dev/null in the place of a closed standard output,
# so a program never sees one. A thrown exception ends the program, as emscripten builds it by
# default: nothing here catches one, and the page is smaller for it. A unit test program is one
# file that Node.js runs (it cannot load a separate .wasm by its path), which reads the golden files
# through Node.js's own file system.
set(PELLARNO_TEST_TARGET web)
set(PELLARNO_TEST_FIXTURE "")
set(PELLARNO_TEST_FIXTURE_SETUP "")
set(PELLARNO_TESTS_CAN "")
set(PELLARNO_TESTS_CANNOT terminal strace closed-output memcheck exceptions)
set(PELLARNO_UNIT_TEST_LINK_OPTIONS -sSINGLE_FILE=1 -sNODERAWFS=1)

# clang-tidy reads the compile commands with a compiler of its own, to which em++'s target and the
# sysroot of emscripten's own libraries are told, which the commands do not show; and the recording
# builds' commands load the lesson's compiler plugin with -fplugin, which clang-tidy's analyzer takes
# for a checker plugin of its own and warns of.
execute_process(COMMAND em-config CACHE OUTPUT_VARIABLE emscripten_cache OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(PELLARNO_TIDY_ARGUMENTS
    --extra-arg=--target=wasm32-unknown-emscripten "--extra-arg=--sysroot=${emscripten_cache}/sysroot"
    "--extra-arg=-isystem${emscripten_cache}/sysroot/include/compat" --extra-arg=-D_LIBCPP_ABI_VERSION=2
    --extra-arg=-Wno-analyzer-incompatible-plugin)
