# Builds the programs for the web with Debian's emscripten, whose own toolchain file does the work:
# each runs as a page in a browser and, for the tests, under Node.js, which it names as the emulator.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript optimizer, which links at -O1 and above run, needs Debian's acorn module, which
# Node.js finds only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)
