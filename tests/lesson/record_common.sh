# What the lesson's shell tests share, sourced first by each: the parameters that every one takes
# first, NODE RECORD.js SYMBOLIZER ROOT, which it then shifts away; cli_common.sh; and record_lesson.
node=$1
record=$2
symbolizer=$3
root=$4

program=record.js
. "$(dirname "$0")/../cli_common.sh"

# Runs record.js on the tree at ROOT, the console its lines are written through, with what is given
# besides (more trees, the runs), writing the lesson to $work/lesson.json and what record.js says to
# $work/out and $work/err: whether it made the lesson.
# usage: record_lesson [--root TREE...] {--run | --recorded} NAME RECORDING GOLDEN SOURCE... ...
record_lesson() {
    "$node" "$record" --symbolizer "$symbolizer" --root "$root" --through "$root/console" \
        --output "$work/lesson.json" "$@" >"$work/out" 2>"$work/err"
}
