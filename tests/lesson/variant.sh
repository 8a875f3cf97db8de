#!/bin/sh
# A variant of the register as a contributor would change it: its recording makes a lesson, whose
# moments are as the variant's moments.json says (moments.js).
# usage: variant.sh NODE RECORD.js SYMBOLIZER ROOT VARIANT-TREE RECORDING GOLDEN MOMENTS.json SOURCE...
#   VARIANT-TREE: where the variant's sources were made, outside the tree
set -u
. "$(dirname "$0")/record_common.sh"
shift 4
variant=$1
recording=$2
golden=$3
moments=$4
shift 4

record_lesson --root "$variant" --run run "$recording" "$golden" "$@" || fail "record.js refused: $(cat "$work/err")"
"$node" "$(dirname "$0")/moments.js" "$work/lesson.json" "$golden" "$moments" || fail "the lesson is not as $moments says"
