# The one time that dates what the build makes (the manual pages, every archive member, the .rpm's
# build time), so that two builds of one commit give the same bytes, wherever and whenever they run:
#   SOURCE_DATE_EPOCH from the environment, when it is set (the reproducible-builds convention);
#   otherwise the time of the last commit, where the source folder is the top of a Git work tree of
#   its own: an export unpacked inside another repository is not dated by that repository;
#   otherwise the day of the newest release in CHANGELOG.md (PELLARNO_RELEASE_EPOCH, from
#   changelog.cmake), and configuring says why. Where git refuses to read the tree (a clone that
#   another user owns, see safe.directory), it warns with git's own words first.
# Sets PELLARNO_SOURCE_DATE_EPOCH (seconds since 1970) and PELLARNO_DATE (YYYY-MM-DD), in UTC. The
# packages' changelogs are dated by their releases instead.

# The last commit's time in result, or nothing, and in origin what dates the build or why the last
# commit does not.
function(last_commit_time result origin)
    set(${result} "" PARENT_SCOPE)
    find_package(Git QUIET)
    if(NOT GIT_FOUND)
        set(${origin} "no git found" PARENT_SCOPE)
        return()
    endif()
    # git's messages in English, whatever the user's language, so that they can be told apart.
    set(git "${CMAKE_COMMAND}" -E env LC_ALL=C "${GIT_EXECUTABLE}")
    execute_process(
        COMMAND ${git} rev-parse --show-toplevel
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        RESULT_VARIABLE failed
        OUTPUT_VARIABLE top
        ERROR_VARIABLE why
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(failed AND why MATCHES "not a git repository")
        set(${origin} "not a Git work tree" PARENT_SCOPE)
        return()
    elseif(failed)
        if(why MATCHES "dubious ownership")
            set(why "git will not read this tree for its owner: see safe.directory in git-config(1). ${why}")
        endif()
        message(WARNING "The build cannot be dated by its last commit: ${why}")
        set(${origin} "git cannot read the tree" PARENT_SCOPE)
        return()
    endif()
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
    if(NOT top STREQUAL source)
        set(${origin} "the source folder is not the top of a Git work tree of its own, but lies in ${top}"
            PARENT_SCOPE)
        return()
    endif()
    execute_process(
        COMMAND ${git} log -1 --format=%ct
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        RESULT_VARIABLE failed
        OUTPUT_VARIABLE time
        ERROR_VARIABLE why
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(failed OR NOT time MATCHES "^[0-9]+$")
        set(${origin} "no commit found: ${why}" PARENT_SCOPE)
        return()
    endif()
    set(${result} "${time}" PARENT_SCOPE)
    set(${origin} "the last commit" PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PELLARNO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_origin "SOURCE_DATE_EPOCH")
    if(NOT PELLARNO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${PELLARNO_SOURCE_DATE_EPOCH}', not a number of seconds")
    endif()
else()
    last_commit_time(PELLARNO_SOURCE_DATE_EPOCH epoch_origin)
    if(PELLARNO_SOURCE_DATE_EPOCH STREQUAL "")
        set(PELLARNO_SOURCE_DATE_EPOCH ${PELLARNO_RELEASE_EPOCH})
        string(APPEND epoch_origin ": the newest release's day")
    endif()
endif()

# string(TIMESTAMP) takes the time from SOURCE_DATE_EPOCH in this configure run's environment.
set(ENV{SOURCE_DATE_EPOCH} "${PELLARNO_SOURCE_DATE_EPOCH}")
string(TIMESTAMP PELLARNO_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP shown "%Y-%m-%d %H:%M:%S UTC" UTC)
message(STATUS "Dating the build ${shown} (${epoch_origin})")
