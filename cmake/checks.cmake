# Maintainer checks, as targets of a developer build:
#   format-check  every source matches .clang-format
#   tidy          clang-tidy, with the checks in .clang-tidy, finds nothing
file(GLOB_RECURSE check_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/itemregister/*.h"
     "${PROJECT_SOURCE_DIR}/slashprint/*.h" "${PROJECT_SOURCE_DIR}/tests/*.h")
file(GLOB_RECURSE check_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/itemregister/*.cpp"
     "${PROJECT_SOURCE_DIR}/slashprint/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.cpp")

find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
    add_custom_target(
        format-check
        COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${check_headers} ${check_sources}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Checking that every source matches .clang-format"
        VERBATIM)
endif()

find_program(CLANG_TIDY clang-tidy)
if(CLANG_TIDY)
    # Windows-only sources are not in a Linux build's compile database.
    set(tidy_sources ${check_sources})
    list(FILTER tidy_sources EXCLUDE REGEX "/(itemregister/ConsoleStreamBuf|tests/ConsoleOutput_test|tests/console_host)\\.cpp$")
    add_custom_target(
        tidy
        COMMAND "${CLANG_TIDY}" -p "${PROJECT_BINARY_DIR}" --quiet --warnings-as-errors=* ${tidy_sources}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Running clang-tidy"
        VERBATIM)
endif()
