# The one time that dates what the build makes (the manual pages, every archive member, the .rpm's
# build time), so that two builds of one commit give the same bytes, wherever and whenever they run:
#   SOURCE_DATE_EPOCH from the environment, when it is set (the reproducible-builds convention);
#   otherwise the time of the last commit;
#   otherwise, outside a Git checkout, the day of the newest release in CHANGELOG.md
#   (PELLARNO_RELEASE_EPOCH, from changelog.cmake).
# Sets PELLARNO_SOURCE_DATE_EPOCH (seconds since 1970) and PELLARNO_DATE (YYYY-MM-DD), in UTC. The
# packages' changelogs are dated by their releases instead.
set(fallback_epoch ${PELLARNO_RELEASE_EPOCH})

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PELLARNO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_origin "SOURCE_DATE_EPOCH")
    if(NOT PELLARNO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${PELLARNO_SOURCE_DATE_EPOCH}', not a number of seconds")
    endif()
else()
    set(PELLARNO_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE PELLARNO_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    set(epoch_origin "the last commit")
    if(NOT PELLARNO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(PELLARNO_SOURCE_DATE_EPOCH ${fallback_epoch})
        set(epoch_origin "no commit found: the newest release's day")
    endif()
endif()

# string(TIMESTAMP) takes the time from SOURCE_DATE_EPOCH in this configure run's environment.
set(ENV{SOURCE_DATE_EPOCH} "${PELLARNO_SOURCE_DATE_EPOCH}")
string(TIMESTAMP PELLARNO_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP shown "%Y-%m-%d %H:%M:%S UTC" UTC)
message(STATUS "Dating the build ${shown} (${epoch_origin})")
