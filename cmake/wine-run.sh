#!/bin/sh
# Runs a Windows program under Wine as a test runs a native one: Wine's own messages stay off
# standard error, and a missing Wine prefix is made first, quietly, instead of during the run.
export WINEDEBUG=-all
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
    # Without Mono and Gecko, which console programs do not need and a fresh prefix would offer.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait
fi
exec wine "$@"
