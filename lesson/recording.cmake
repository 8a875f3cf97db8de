# What builds a program again to record its run for a lesson: add_recording, and what it reads of a
# program's target. lesson/CMakeLists.txt includes it where the build delivers pages.

# The sources of a target, as absolute paths.
function(sources_of result target)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(listed ${target} SOURCES)
    list(TRANSFORM listed PREPEND "${folder}/" REGEX "^[^/]")
    set(${result} ${listed} PARENT_SCOPE)
endfunction()

# The compiler plugin that makes a recording's constructors, assignments and destructors tell the
# recorder what they work on (plugin/LifetimePass.cpp): built for this machine, with its C++ compiler,
# against the LLVM that emscripten's clang is, which a plugin of another LLVM cannot be loaded into.
execute_process(COMMAND em-config LLVM_ROOT OUTPUT_VARIABLE emscripten_llvm OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${emscripten_llvm}/clang" --version OUTPUT_VARIABLE emscripten_clang
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "clang version ([0-9]+)" emscripten_clang "${emscripten_clang}")
set(emscripten_llvm_major "${CMAKE_MATCH_1}")
find_program(PELLARNO_LLVM_CONFIG NAMES llvm-config-${emscripten_llvm_major} llvm-config HINTS "${emscripten_llvm}"
             DOC "The llvm-config of the LLVM that emscripten's clang is, for the recordings' compiler plugin")
find_program(PELLARNO_HOST_CXX NAMES c++ g++ clang++ DOC "The C++ compiler of this machine, for the recordings' compiler plugin")
if(PELLARNO_LLVM_CONFIG)
    execute_process(COMMAND "${PELLARNO_LLVM_CONFIG}" --version OUTPUT_VARIABLE plugin_llvm
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE plugin_llvm_failed)
    execute_process(COMMAND "${PELLARNO_LLVM_CONFIG}" --includedir OUTPUT_VARIABLE plugin_headers
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT PELLARNO_LLVM_CONFIG OR plugin_llvm_failed OR NOT plugin_llvm MATCHES "^${emscripten_llvm_major}\\."
   OR NOT EXISTS "${plugin_headers}/llvm/Passes/PassPlugin.h")
    message(FATAL_ERROR "The recordings of the lesson need the headers of LLVM ${emscripten_llvm_major}, the LLVM that "
                        "emscripten's clang is, and PELLARNO_LLVM_CONFIG (${PELLARNO_LLVM_CONFIG}) gives "
                        "'${plugin_llvm}': install Debian's llvm-${emscripten_llvm_major}-dev, or set PELLARNO_LLVM_CONFIG")
endif()
if(NOT PELLARNO_HOST_CXX)
    message(FATAL_ERROR "The recordings of the lesson need a C++ compiler of this machine for their compiler plugin: "
                        "install g++, or set PELLARNO_HOST_CXX")
endif()
# A build of its own (plugin/), made as a step of this one, and again on an edit of its sources.
include(ExternalProject)
set(plugin_build "${CMAKE_CURRENT_BINARY_DIR}/plugin")
set(lifetime_pass "${plugin_build}/lifetime-pass.so")
ExternalProject_Add(
    lifetime_pass
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/plugin"
    BINARY_DIR "${plugin_build}"
    CMAKE_ARGS "-DCMAKE_CXX_COMPILER=${PELLARNO_HOST_CXX}" "-DLLVM_CONFIG=${PELLARNO_LLVM_CONFIG}"
               -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
               "-DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}"
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${lifetime_pass}"
    EXCLUDE_FROM_ALL ON)
ExternalProject_Add_StepDependencies(lifetime_pass build "${CMAKE_CURRENT_LIST_DIR}/plugin/LifetimePass.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/hooks.h")
set_property(TARGET lifetime_pass PROPERTY PELLARNO_PLUGIN "${lifetime_pass}")
set_property(TARGET lifetime_pass PROPERTY PELLARNO_PLUGIN_BUILD "${plugin_build}")

# What a recording build links besides the console of a page's program.
add_library(web_recorder INTERFACE)
target_link_options(web_recorder INTERFACE "SHELL:--pre-js \"${CMAKE_CURRENT_LIST_DIR}/recorder.js\"")
set_property(TARGET web_recorder PROPERTY INTERFACE_LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/recorder.js")

# The libraries of ours that a target links, and those that they link in turn, each once: the
# targets that have sources of their own, not the interface libraries that carry options.
function(linked_libraries result target)
    set(found "")
    get_target_property(linked ${target} LINK_LIBRARIES)
    foreach(library IN LISTS linked)
        if(TARGET ${library})
            get_target_property(type ${library} TYPE)
            if(type STREQUAL "STATIC_LIBRARY" AND NOT library IN_LIST found)
                linked_libraries(further ${library})
                list(APPEND found ${library} ${further})
                list(REMOVE_DUPLICATES found)
            endif()
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# A recording build of a program, for the lesson of its page: the program's own sources and those of
# the libraries it links, as its target says, compiled again for debugging (-O0 -g: every statement
# where it stands, and the line of each in the DWARF of the WebAssembly) with the lifetime plugin,
# and with lesson/recorder.cpp, which reports every allocation and what the objects of the lesson's
# table tell (shown.cpp), and lesson/recorder.js, which notes each with the call stack, as it notes
# every write.
# The whole program may unwind for the read, which at -O0 no read list would match. It runs under
# Node.js while the page is made, on an empty standard input; the page holds none of it.
# The program's own code is what stands in the folders ROOTS (this tree, if none is given), which the
# plugin is told and record.js is given (PELLARNO_RECORDING_ROOTS): the rest is the libraries'.
# usage: add_recording(TARGET PROGRAM [ROOTS FOLDER...])
function(add_recording target program)
    cmake_parse_arguments(PARSE_ARGV 2 recording "" "" "ROOTS")
    if(NOT recording_ROOTS)
        set(recording_ROOTS "${PROJECT_SOURCE_DIR}")
    endif()
    set(sources "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/recorder.cpp" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/shown.cpp")
    set(folders "")
    linked_libraries(libraries ${program})
    foreach(from IN ITEMS ${program} ${libraries})
        sources_of(listed ${from})
        list(APPEND sources ${listed})
        list(APPEND folders "$<TARGET_PROPERTY:${from},INCLUDE_DIRECTORIES>")
    endforeach()
    add_executable(${target} ${sources})
    # The program's own folders first, so that recorder.cpp reads the register as the program has it.
    target_include_directories(${target} PRIVATE ${folders}
                                                 $<TARGET_PROPERTY:itemregister,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_features(${target} PRIVATE cxx_std_17)
    # Last, so that they hold whatever the build type and the flags; the DWARF records the command
    # line, which record.js checks.
    get_target_property(lifetime_pass lifetime_pass PELLARNO_PLUGIN)
    set(roots "")
    foreach(root IN LISTS recording_ROOTS)
        list(APPEND roots "SHELL:-mllvm \"-recording-root=${root}\"")
    endforeach()
    target_compile_options(${target} PRIVATE -O0 -g -grecord-command-line "-fplugin=${lifetime_pass}"
                                             "-fpass-plugin=${lifetime_pass}" ${roots})
    set_property(TARGET ${target} PROPERTY PELLARNO_RECORDING_ROOTS ${recording_ROOTS})
    set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS "${lifetime_pass}")
    add_dependencies(${target} lifetime_pass)
    target_link_options(${target} PRIVATE -O0 -g -sASYNCIFY -sENVIRONMENT=node)
    # recorder.js comes after console.js, whose console it watches.
    target_link_libraries(${target} PRIVATE web_console web_recorder)
endfunction()
