#!/bin/sh
# The lesson's recording (lesson/record.js) refuses, and writes nothing, when what a run wrote is not
# its golden transcript, when one write holds more than one line, and when a line has no writer among
# the sources given: each case seeds its fault into a recording of its own.
# usage: lesson_refusals.sh CASE NODE RECORD.js SYMBOLIZER ROOT PELLARNO-RECORDING TWO-LINES-RECORDING
#                           GOLDEN SOURCE...
#   CASE: output-not-golden, two-lines-a-write or a-line-without-writer; the sources are pellarno's
set -u
case_name=$1
node=$2
record=$3
symbolizer=$4
root=$5
pellarno=$6
two_lines=$7
golden=$8
shift 8

program=record.js
. "$(dirname "$0")/../cli_common.sh"

# usage: expect_refused MESSAGE RECORDING GOLDEN SOURCE...
expect_refused() {
    message=$1
    shift
    "$node" "$record" --symbolizer "$symbolizer" --root "$root" --through "$root/console" --output "$work/lesson.json" \
        --run run "$@" \
        >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -ne 0 ] || fail "record.js took it: $(cat "$work/err")"
    grep -qF "$message" "$work/err" || fail "record.js refused, but not for what it is: $(cat "$work/err")"
    [ ! -e "$work/lesson.json" ] || fail "record.js refused, and wrote a lesson all the same"
}

case $case_name in
output-not-golden)
    sed 's/^Varenr: 1003$/Varenr: 1033/' "$golden" >"$work/golden"
    expect_refused "wrote is not golden" "$pellarno" "$work/golden" "$@"
    ;;
two-lines-a-write)
    printf 'Vare oversigt\nSlut p\345 vare oversigt\n' >"$work/golden"
    expect_refused "holds 2 line ends" "$two_lines" "$work/golden" "$@" "$root/tests/web/two_lines.cpp"
    ;;
a-line-without-writer)
    # Item.cpp, which writes the items' lines and the destructions, left out.
    for source in "$@"; do
        shift
        [ "${source##*/}" = Item.cpp ] || set -- "$@" "$source"
    done
    expect_refused "has no writer in" "$pellarno" "$golden" "$@"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "record.js refused: $(cat "$work/err")"
