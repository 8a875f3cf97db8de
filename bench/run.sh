#!/bin/sh
# Whole-run instruction counts (Valgrind's callgrind) of the release pellarno and slashprint, beside a
# C program that writes pellarno's transcript with one write a line. Run by hand; it passes or fails
# nothing. Needs cmake, ninja, g++, gcc, valgrind and script(1).
# usage: bench/run.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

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
pellarno=$(instructions build/release/itemregister/pellarno)
terminal=$(instructions_on_terminal "$root/build/release/itemregister/pellarno")
slashprint=$(instructions build/release/slashprint/slashprint)

printf '%-34s %12s %8s\n' "whole run" "instructions" "ratio"
printf '%-34s %12d %8s\n' "C reference (one write a line)" "$reference" "1.00"
awk -v n="$pellarno" -v r="$reference" 'BEGIN { printf "%-34s %12d %8.2f\n", "pellarno (release)", n, n / r }'
awk -v n="$terminal" -v r="$reference" 'BEGIN { printf "%-34s %12d %8.2f\n", "pellarno (release, UTF-8 terminal)", n, n / r }'
awk -v n="$slashprint" -v r="$reference" 'BEGIN { printf "%-34s %12d %8.2f\n", "slashprint (release)", n, n / r }'
