#!/bin/sh
# Runs a Windows program under Wine as a test runs a native one: Wine's own messages stay off standard
# error, and a missing Wine prefix is made first, quietly, instead of during the run.
# usage: wine-run.sh PROGRAM [ARGUMENT...]
#    or: wine-run.sh --start-server   (once, before the tests)
# WINE_RUN_DEBUG, when set, is the WINEDEBUG that the program runs with, for a test that reads Wine's
# trace of its calls.
export WINEDEBUG="${WINE_RUN_DEBUG:--all}"
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
    # Without Mono and Gecko, which console programs do not need and a fresh prefix would offer.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait
fi

if [ "${1-}" = --start-server ]; then
    # A Wine process that finds no server starts one, and Wine's services with it. They inherit the
    # process's standard streams and so hold a test's output pipe open until they wind down, seconds
    # after the test has ended. Started here, on /dev/null, they serve every test of the run and end
    # by themselves 30 seconds after the last one. A server that is already running is used as it is.
    if wineserver --persistent=30 </dev/null >/dev/null 2>&1; then
        exec wine wineboot </dev/null >/dev/null 2>&1
    fi
    exit 0
fi
exec wine "$@"
