#!/bin/sh
# A variant of the register as a contributor would change it: its recording makes a lesson, whose
# moments are as the variant's moments.json says (moments.js).
# usage: variant.sh NODE RECORD.js SYMBOLIZER ROOT VARIANT-TREE RECORDING GOLDEN MOMENTS.json SOURCE...
#   VARIANT-TREE: where the variant's sources were made, outside the tree
set -u
node=$1
record=$2
symbolizer=$3
root=$4
variant=$5
recording=$6
golden=$7
moments=$8
shift 8

program=record.js
. "$(dirname "$0")/../cli_common.sh"

"$node" "$record" --symbolizer "$symbolizer" --root "$root" --root "$variant" --through "$root/console" \
    --output "$work/lesson.json" \
    --run run "$recording" "$golden" "$@" >"$work/out" 2>"$work/err" || fail "record.js refused: $(cat "$work/err")"
"$node" "$(dirname "$0")/moments.js" "$work/lesson.json" "$golden" "$moments" || fail "the lesson is not as $moments says"
