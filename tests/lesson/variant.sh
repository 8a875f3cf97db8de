#!/bin/sh
# A variant of the register as a contributor would change it: its recording makes a lesson, whose
# moments are as the variant's moments.json says (moments.js); or, with REFUSAL, record.js refuses it
# in one line that says so.
# usage: variant.sh NODE RECORD.js SYMBOLIZER ROOT VARIANT-TREE RECORDING GOLDEN MOMENTS.json REFUSAL SOURCE...
#   VARIANT-TREE: where the variant's sources were made, outside the tree
#   REFUSAL: the words of record.js's refusal, or nothing
set -u
. "$(dirname "$0")/record_common.sh"
shift 4
variant=$1
recording=$2
golden=$3
moments=$4
refusal=$5
shift 5

if [ -n "$refusal" ]; then
    ! record_lesson --root "$variant" --run run "$recording" "$golden" "$@" || fail "record.js made a lesson of it"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "record.js said more than one line: $(cat "$work/err")"
    grep -qF -- "$refusal" "$work/err" || fail "record.js refused otherwise: $(cat "$work/err")"
    [ ! -e "$work/lesson.json" ] || fail "record.js left a lesson behind"
    echo "record.js refuses it: $(cat "$work/err")"
    exit 0
fi

record_lesson --root "$variant" --run run "$recording" "$golden" "$@" || fail "record.js refused: $(cat "$work/err")"
"$node" "$(dirname "$0")/moments.js" "$work/lesson.json" "$golden" "$moments" || fail "the lesson is not as $moments says"
