#!/bin/sh
# Runs a link of the web build (em++, behind any launcher of the user's) and fails it, removing what
# it wrote, when emscripten warns of anything that an Asyncify list holds (a pattern that matches no
# function, a function that the program does not have): a list that has gone out of date with the
# code or the toolchain must not pass unseen. tests/web links with such lists, to see that it does.
# emcc's JavaScript optimizer, which links at -O1 and above run, needs acorn, which Debian keeps in
# /usr/share/nodejs, where Node.js looks only when NODE_PATH says so; an emsdk brings its own.
# usage: emscripten-link.sh COMMAND...
set -u
if [ -d /usr/share/nodejs ]; then
    NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
    export NODE_PATH
fi
messages=$(mktemp)
trap 'rm -f "$messages"' EXIT

"$@" 2>"$messages"
status=$?
cat "$messages" >&2
if [ "$status" -eq 0 ] && grep -q 'Asyncify [a-z]*list contained ' "$messages"; then
    echo "emscripten-link.sh: an Asyncify list names what the program does not have" >&2
    status=1
fi
if [ "$status" -ne 0 ]; then
    # The output of a failed link must not look up to date to the next build.
    while [ $# -gt 1 ]; do
        if [ "$1" = -o ]; then
            rm -f "$2"
        fi
        shift
    done
fi
exit "$status"
