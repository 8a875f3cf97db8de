# What builds a program again to record its run for a lesson: add_recording, and what it reads of a
# program's target. lesson/CMakeLists.txt includes it where the build delivers pages.

# The sources of a target, as absolute paths.
function(sources_of result target)
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(listed ${target} SOURCES)
    list(TRANSFORM listed PREPEND "${folder}/" REGEX "^[^/]")
    set(${result} ${listed} PARENT_SCOPE)
endfunction()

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
# where it stands, and the line of each in the DWARF of the WebAssembly), with lesson/recorder.cpp,
# which reports every allocation and reads the register's items and lists by their headers, and
# lesson/recorder.js, which notes each allocation with the call stack, as it notes every write.
# The whole program may unwind for the read, which at -O0 no read list would match. It runs under
# Node.js while the page is made, on an empty standard input; the page holds none of it.
# usage: add_recording(TARGET PROGRAM)
function(add_recording target program)
    set(sources "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/recorder.cpp")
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
    target_compile_options(${target} PRIVATE -O0 -g -grecord-command-line)
    target_link_options(${target} PRIVATE -O0 -g -sASYNCIFY -sENVIRONMENT=node)
    # recorder.js comes after console.js, whose console it watches.
    target_link_libraries(${target} PRIVATE web_console web_recorder)
endfunction()
