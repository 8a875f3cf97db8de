#!/bin/sh
# Whole-run instruction counts (Valgrind's callgrind) and sizes of the packaged programs, beside a C
# program that writes pellarno's transcript with one write a line:
#   release  the .tar.gz's standalone programs, libstdc++ and libgcc linked in
#   .deb     the Debian package's, with the shared C++ runtime
# Both are hardened as Debian builds (immediate binding included) and installed stripped, as their
# packages hold them. Run by hand; it passes or fails nothing. Needs cmake, ninja, g++, gcc,
# dpkg-dev, valgrind and script(1).
# usage: bench/run.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
for preset in release deb; do
    cmake --preset $preset >/dev/null
    cmake --build --preset $preset >/dev/null
    cmake --install build/$preset --prefix "$work/$preset" --strip >/dev/null
done

# The golden transcript as a C initialiser list, so the reference writes exactly those bytes.
od -An -v -tx1 tests/golden/pellarno.out | sed 's/\([0-9a-f][0-9a-f]\)/0x\1,/g' >"$work/transcript.inc"
gcc -O2 -I"$work" -o "$work/reference" bench/reference.c
"$work/reference" >"$work/out"
cmp -s tests/golden/pellarno.out "$work/out" || { echo "the reference does not write the transcript" >&2; exit 1; }

# Instructions of a whole run, standard input at end of file and output discarded. Valgrind reports
# to a file, where collected() reads the total.
collected() { sed -n 's/^==[0-9]*== Collected : //p' "$work/callgrind.log"; }

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/callgrind.log" "$@" \
        </dev/null >/dev/null
    collected
}

# The same on a UTF-8 terminal (script(1)'s pseudo-terminal), where pellarno converts its text.
instructions_on_terminal() {
    LANG=C.UTF-8 LC_ALL= LC_CTYPE= SHELL=/bin/sh script --quiet --echo never --command \
        "valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file='$work/callgrind.log' '$1'" \
        /dev/null </dev/null >/dev/null
    collected
}

reference=$(instructions "$work/reference")

printf '%-36s %12s %8s %10s\n' "whole run" "instructions" "ratio" "bytes"
# usage: row WHAT INSTRUCTIONS PROGRAM
row() {
    awk -v what="$1" -v n="$2" -v r="$reference" -v size="$(wc -c <"$3")" \
        'BEGIN { printf "%-36s %12d %8.2f %10d\n", what, n, n / r, size }'
}
row "C reference (one write a line)" "$reference" "$work/reference"
row "pellarno (release)" "$(instructions "$work/release/bin/pellarno")" "$work/release/bin/pellarno"
row "pellarno (release, UTF-8 terminal)" "$(instructions_on_terminal "$work/release/bin/pellarno")" \
    "$work/release/bin/pellarno"
row "pellarno (.deb)" "$(instructions "$work/deb/bin/pellarno")" "$work/deb/bin/pellarno"
row "slashprint (release)" "$(instructions "$work/release/bin/slashprint")" "$work/release/bin/slashprint"
row "slashprint (.deb)" "$(instructions "$work/deb/bin/slashprint")" "$work/deb/bin/slashprint"
