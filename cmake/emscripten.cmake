# Builds the programs for the web with the emscripten whose emcc comes first on the path, Debian's
# package or an emsdk's, through the toolchain file that lies beside that emcc and does the work:
# each program runs as a page in a browser and, for the tests, under Node.js, which it names as the
# emulator.
find_program(PELLARNO_EMCC emcc DOC "The emcc of the emscripten that builds for the web")
if(NOT PELLARNO_EMCC)
    message(FATAL_ERROR "No emcc on the path: install Debian's emscripten, or put an emsdk's emcc on "
                        "the path (source emsdk_env.sh)")
endif()
# Debian's emcc is a link into its emscripten folder; an emsdk's stands in its own.
get_filename_component(emscripten_root "${PELLARNO_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emscripten_root}" DIRECTORY)
set(emscripten_toolchain "${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${emscripten_toolchain}")
    message(FATAL_ERROR "${PELLARNO_EMCC} has no cmake/Modules/Platform/Emscripten.cmake beside it")
endif()
include("${emscripten_toolchain}")

# Every link goes through emscripten-link.sh, in front of whatever linker launcher the user set.
if(DEFINED CACHE{CMAKE_CXX_LINKER_LAUNCHER})
    set(user_launcher "$CACHE{CMAKE_CXX_LINKER_LAUNCHER}")
elseif(DEFINED ENV{CMAKE_CXX_LINKER_LAUNCHER})
    separate_arguments(user_launcher NATIVE_COMMAND "$ENV{CMAKE_CXX_LINKER_LAUNCHER}")
else()
    set(user_launcher "")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER sh "${CMAKE_CURRENT_LIST_DIR}/emscripten-link.sh" ${user_launcher})
