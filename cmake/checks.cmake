# Maintainer checks, as targets of a build with tests:
#   format-check  every source of the tree matches .clang-format
#   tidy          clang-tidy, with the checks in .clang-tidy, finds nothing in the sources that this
#                 build compiles, read through its compile commands (CMAKE_EXPORT_COMPILE_COMMANDS):
#                 each platform's build has the sources of that platform's own folders
set(format_globs "")
foreach(folder IN ITEMS bench console itemregister lesson slashprint tests)
    foreach(extension IN ITEMS h c cpp)
        list(APPEND format_globs "${PROJECT_SOURCE_DIR}/${folder}/*.${extension}")
    endforeach()
endforeach()
file(GLOB_RECURSE format_sources CONFIGURE_DEPENDS ${format_globs})

find_program(CLANG_FORMAT clang-format)
if(NOT CLANG_FORMAT)
    message(WARNING "clang-format not found: no format-check target, so nothing checks that the sources "
                    "match .clang-format. Debian's clang-format package brings it.")
else()
    add_custom_target(
        format-check
        COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${format_sources}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Checking that every source matches .clang-format"
        VERBATIM)
endif()

find_program(CLANG_TIDY clang-tidy)
if(NOT CLANG_TIDY)
    message(WARNING "clang-tidy not found: no tidy target, so nothing runs the checks of .clang-tidy. "
                    "Debian's clang-tidy package brings it.")
    return()
endif()

# The C++ sources of every target defined in the tree, as absolute paths.
set(tidy_sources "")
set(folders "${PROJECT_SOURCE_DIR}")
while(folders)
    list(POP_FRONT folders folder)
    get_directory_property(subfolders DIRECTORY "${folder}" SUBDIRECTORIES)
    list(FILTER subfolders EXCLUDE REGEX "/googletest")
    list(APPEND folders ${subfolders})
    get_directory_property(targets DIRECTORY "${folder}" BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL INTERFACE_LIBRARY OR type STREQUAL UTILITY)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(TRANSFORM sources PREPEND "${folder}/" REGEX "^[^/]")
        list(APPEND tidy_sources ${sources})
    endforeach()
endwhile()
# Each once, though several targets compile it (the recordings compile the register again), and none
# that the build makes itself (the lesson's variants, patched copies of the register).
list(REMOVE_DUPLICATES tidy_sources)
set(made_sources ${tidy_sources})
foreach(source IN LISTS made_sources)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" made)
    if(made)
        list(REMOVE_ITEM tidy_sources "${source}")
    endif()
endforeach()

# clang-tidy reads the compile commands with a compiler of its own. The standard is the tree's; a
# compiler other than Clang, such as the MinGW-w64 cross compiler, also lends it its target and its C++
# library's headers.
get_target_property(features project_options INTERFACE_COMPILE_FEATURES)
list(FILTER features INCLUDE REGEX "^cxx_std_[0-9]+$")
string(REPLACE "cxx_std_" "--extra-arg=-std=c++" tidy_arguments "${features}")
list(APPEND tidy_arguments ${PELLARNO_TIDY_ARGUMENTS})
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine OUTPUT_VARIABLE target
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND tidy_arguments "--extra-arg=--target=${target}")
    # GCC's own headers (its intrinsics) are for GCC alone; Clang has its own.
    set(include_folders ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(FILTER include_folders EXCLUDE REGEX "/gcc/.*/include(-fixed)?$")
    list(TRANSFORM include_folders PREPEND "--extra-arg=-isystem")
    list(APPEND tidy_arguments ${include_folders})
endif()

# The lesson's compiler plugin is a build of its own for this machine, read through its own compile
# commands as they are.
set(tidy_plugin "")
if(TARGET lifetime_pass)
    get_target_property(plugin_build lifetime_pass PELLARNO_PLUGIN_BUILD)
    set(tidy_plugin COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/tidy.sh" "${PROJECT_SOURCE_DIR}/lesson/plugin/LifetimePass.cpp" --
                            "${CLANG_TIDY}" -p "${plugin_build}" --quiet --warnings-as-errors=*)
endif()

add_custom_target(
    tidy
    COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/tidy.sh" ${tidy_sources} -- "${CLANG_TIDY}" -p "${PROJECT_BINARY_DIR}" --quiet
            --warnings-as-errors=* ${tidy_arguments}
    ${tidy_plugin}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Running clang-tidy on the ${PELLARNO_PLATFORM} build's sources"
    VERBATIM)
if(TARGET lifetime_pass)
    add_dependencies(tidy lifetime_pass)
endif()
