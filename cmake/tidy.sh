#!/bin/sh
# Runs clang-tidy on each source, as many at a time as there are processors, and prints only what it
# finds, not the counts of warnings that it suppressed in headers outside the tree. Fails if it finds
# anything.
# usage: tidy.sh SOURCE... -- CLANG-TIDY [ARGUMENT...]
set -u
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    printf '%s\n' "$1" >>"$sources"
    shift
done
shift

xargs -P "$(nproc)" -I{} sh -c '
    source=$1
    shift
    found=$("$@" "$source" 2>&1)
    status=$?
    found=$(printf "%s\n" "$found" | grep -Ev "^[0-9]+ warnings? generated\.$")
    [ -z "$found" ] || printf "%s\n" "$found"
    exit $status' sh {} "$@" <"$sources"
