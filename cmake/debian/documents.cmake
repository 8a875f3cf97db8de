# What Debian asks of every package in /usr/share/doc/pellarno: the licence in the machine-readable
# copyright format, made from LICENSE, and the changelog of a native package, made from CHANGELOG.md
# and compressed as Debian compresses it. Both carry the contact and the changelog's own dates only,
# so they are the same in every build.
find_program(GZIP gzip REQUIRED)

# The copyright holders from LICENSE's "Copyright (c) YEAR NAME" line; its text after that line goes
# into the licence paragraph, each line indented by one space and an empty line written " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by the licence")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(REPLACE "\n" ";" licence_lines "${CMAKE_MATCH_2}")
set(licence_text "")
foreach(line IN LISTS licence_lines)
    if(line STREQUAL "")
        set(line ".")
    endif()
    string(APPEND licence_text " ${line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" licence_text "${licence_text}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" debian/copyright @ONLY)

pellarno_write_changelog(deb "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog")
add_custom_command(
    OUTPUT debian/changelog.gz
    COMMAND "${GZIP}" -9 -n -k -f changelog
    WORKING_DIRECTORY debian
    DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog"
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS debian/changelog.gz)

install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/copyright" "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
