# CHANGELOG.md is the project's one changelog, which the packages' changelogs are made from. Each
# release is a section "## [VERSION] - YYYY-MM-DD", newest first, and its changes are its "- " items,
# which may go on over lines indented by two blanks and may stand under headings such as
# "### Added", which the packages' changelogs leave out. An "[Unreleased]" section is no release, and
# the packages leave it out too.
# Configuring fails when the newest release is not the project's version, when a release's day is
# no day of the calendar, or when a release holds a line of another kind, which a package's changelog
# would lose.
# Sets PELLARNO_RELEASE_EPOCH, the newest release's day (its midnight, UTC) in seconds since 1970,
# and defines pellarno_write_changelog(FORMAT FILE): the whole changelog, every entry dated by its
# release and signed by PELLARNO_CONTACT, as a Debian changelog (deb) or as an .rpm's %changelog
# (rpm, with the release PELLARNO_RPM_RELEASE).
# The text is taken a line at a time as strings, never as a CMake list, so that no character of it
# (";", "[", "]", a "\" at a line's end) means anything to CMake.
include_guard(GLOBAL)

set(changelog "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
endif()

# Takes the first line of the text in the variable named text_variable into the variable named
# line_variable, and sets the variable named more_variable to whether there was one. The names are
# the caller's: no variable of this function has one of them.
function(take_line text_variable line_variable more_variable)
    set(whole "${${text_variable}}")
    if(whole STREQUAL "")
        set(${more_variable} FALSE PARENT_SCOPE)
        return()
    endif()
    string(FIND "${whole}" "\n" end)
    if(end EQUAL -1)
        set(${line_variable} "${whole}" PARENT_SCOPE)
        set(${text_variable} "" PARENT_SCOPE)
    else()
        string(SUBSTRING "${whole}" 0 ${end} first)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${whole}" ${end} -1 rest)
        set(${line_variable} "${first}" PARENT_SCOPE)
        set(${text_variable} "${rest}" PARENT_SCOPE)
    endif()
    set(${more_variable} TRUE PARENT_SCOPE)
endfunction()

# The days since 1970-01-01 of a day of the Gregorian calendar (Howard Hinnant's days_from_civil).
function(days_since_1970 result year month day)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR shifted_month "${month} + 9")
    else()
        math(EXPR shifted_month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${result} ${days} PARENT_SCOPE)
endfunction()

# The time days * 86400 seconds after 1970 formatted by string(TIMESTAMP), in UTC, which takes it from
# SOURCE_DATE_EPOCH; the environment is left as it was.
function(format_day result format days)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(saved "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    math(EXPR seconds "${days} * 86400")
    set(ENV{SOURCE_DATE_EPOCH} ${seconds})
    string(TIMESTAMP formatted "${format}" UTC)
    if(DEFINED saved)
        set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    else()
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${result} "${formatted}" PARENT_SCOPE)
endfunction()

# The releases, newest first: for release N, changelog_N_version, _days and _items (its changes, each
# on one line, one a line).
set(releases 0)
set(in_release FALSE)
file(READ "${changelog}" text)
take_line(text line more)
while(more)
    if(line MATCHES "^## \\[([^]]+)\\]( - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]))?$")
        set(version "${CMAKE_MATCH_1}")
        set(dated "${CMAKE_MATCH_2}")
        set(day "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
        set(date ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5})
        if(version STREQUAL "Unreleased" AND dated STREQUAL "")
            set(in_release FALSE)
        elseif(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$" OR dated STREQUAL "")
            message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is not \"## [VERSION] - YYYY-MM-DD\"")
        else()
            set(release ${releases})
            math(EXPR releases "${releases} + 1")
            set(changelog_${release}_version "${version}")
            # Leading zeros would make octal numbers of them.
            list(TRANSFORM date REPLACE "^0+([0-9])" "\\1")
            days_since_1970(changelog_${release}_days ${date})
            # A day is one of the calendar when it comes back as itself.
            format_day(again "%Y-%m-%d" ${changelog_${release}_days})
            if(NOT again STREQUAL day)
                message(FATAL_ERROR "CHANGELOG.md: the release ${version} is dated ${day}, which is no day")
            endif()
            set(changelog_${release}_items "")
            set(in_release TRUE)
        endif()
    elseif(NOT in_release OR line STREQUAL "" OR line MATCHES "^### ")
        # Outside a release, an empty line or a heading of a kind of change: nothing to keep.
    elseif(line MATCHES "^- (.+)$")
        string(APPEND changelog_${release}_items "${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +([^ ].*)$" AND NOT changelog_${release}_items STREQUAL "")
        # The change goes on: its line end gives way to a blank.
        set(more_of_it "${CMAKE_MATCH_1}")
        string(LENGTH "${changelog_${release}_items}" length)
        math(EXPR length "${length} - 1")
        string(SUBSTRING "${changelog_${release}_items}" 0 ${length} changelog_${release}_items)
        string(APPEND changelog_${release}_items " ${more_of_it}\n")
    else()
        message(FATAL_ERROR "CHANGELOG.md: \"${line}\" in the release ${changelog_${release}_version} "
                            "is no change (\"- \" and its lines), heading (\"### \") or empty line")
    endif()
    take_line(text line more)
endwhile()
if(releases EQUAL 0)
    message(FATAL_ERROR "CHANGELOG.md names no release")
endif()
if(NOT changelog_0_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md's newest release is ${changelog_0_version}, but the project's version "
                        "(project() in CMakeLists.txt) is ${PROJECT_VERSION}: the two must agree")
endif()
math(EXPR PELLARNO_RELEASE_EPOCH "${changelog_0_days} * 86400")

# A change as a Debian changelog holds it: "  * " and its words, folded at 72 columns with the lines
# after the first indented by four blanks.
function(fold_debian_item result item)
    set(folded "")
    set(line "  *")
    string(STRIP "${item}" words)
    while(NOT words STREQUAL "")
        string(REGEX MATCH "^[^ ]+" word "${words}")
        string(LENGTH "${word}" length)
        string(SUBSTRING "${words}" ${length} -1 words)
        string(STRIP "${words}" words)
        string(LENGTH "${line} ${word}" length)
        if(length GREATER 72 AND NOT line MATCHES "^ +\\*?$")
            string(APPEND folded "${line}\n")
            set(line "   ")
        endif()
        string(APPEND line " ${word}")
    endwhile()
    set(${result} "${folded}${line}\n" PARENT_SCOPE)
endfunction()

function(pellarno_write_changelog format file)
    set(entries "")
    math(EXPR last "${releases} - 1")
    foreach(release RANGE ${last})
        set(version "${changelog_${release}_version}")
        set(items "${changelog_${release}_items}")
        if(release GREATER 0)
            string(APPEND entries "\n")
        endif()
        if(format STREQUAL "deb")
            format_day(day "%a, %d %b %Y 00:00:00 +0000" ${changelog_${release}_days})
            string(APPEND entries "pellarno (${version}) unstable; urgency=medium\n\n")
            take_line(items item more)
            while(more)
                fold_debian_item(item "${item}")
                string(APPEND entries "${item}")
                take_line(items item more)
            endwhile()
            string(APPEND entries "\n -- ${PELLARNO_CONTACT}  ${day}\n")
        elseif(format STREQUAL "rpm")
            # rpm's own spelling of a day, whose day of the month has no leading zero.
            format_day(day "%a %b %d %Y" ${changelog_${release}_days})
            string(REGEX REPLACE " 0([1-9]) " " \\1 " day "${day}")
            string(APPEND entries "* ${day} ${PELLARNO_CONTACT} - ${version}-${PELLARNO_RPM_RELEASE}\n")
            # rpmbuild expands macros in %changelog too: each % is doubled, so that it stays as written.
            string(REPLACE "%" "%%" items "${items}")
            take_line(items item more)
            while(more)
                string(APPEND entries "- ${item}\n")
                take_line(items item more)
            endwhile()
        else()
            message(FATAL_ERROR "pellarno_write_changelog: no format ${format}: deb or rpm")
        endif()
    endforeach()
    # Written only when it changes, so that what is made from it is not made again for nothing.
    set(written "")
    if(EXISTS "${file}")
        file(READ "${file}" written)
    endif()
    if(NOT written STREQUAL entries)
        file(WRITE "${file}" "${entries}")
    endif()
endfunction()
