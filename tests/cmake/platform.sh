#!/bin/sh
# How the build takes a platform's file (cmake/platform.cmake): a file that sets every variable and
# says of every capability of the tests whether they have it is taken; one that leaves a variable
# unset, or says of a capability neither, both or names one that is none, is refused, naming what and
# the file. The module lists every variable that the tree's platform files set, which the build
# reads, so that a file that forgets one of them is refused too.
# usage: platform.sh CMAKE MODULE PLATFORM-FOLDER
set -u
cmake=$1
module=$2
platforms=$3

program=platform
. "$(dirname "$0")/../cli_common.sh"

# What the module lists, a word a line.
# usage: listed VARIABLE
listed() {
    printf 'cmake_minimum_required(VERSION 3.25)\ninclude("%s")\nforeach(word IN LISTS %s)\n message("${word}")\nendforeach()\n' "$module" "$1" \
        >"$work/list.cmake"
    "$cmake" -P "$work/list.cmake" 2>&1
}
variables=$(listed PELLARNO_PLATFORM_VARIABLES)
capabilities=$(listed PELLARNO_TEST_CAPABILITIES)
[ -n "$variables" ] && [ -n "$capabilities" ] || fail "the module lists no variables or no capabilities"
for file in "$platforms"/*.cmake; do
    for set_variable in $(sed -n 's/^ *set(\(PELLARNO_[A-Z0-9_]*\).*/\1/p' "$file"); do
        echo "$variables" | grep -qxF "$set_variable" ||
            fail "${file##*/} sets $set_variable, which the module does not list: a file that forgot it would be taken"
    done
done

# A platform's file that sets every variable but LEFT-OUT, to nothing, and then the capabilities.
# usage: platform_file LEFT-OUT CAN CANNOT
platform_file() {
    for set_variable in $variables; do
        case $set_variable in
        "$1" | PELLARNO_TESTS_CAN | PELLARNO_TESTS_CANNOT) ;;
        *) echo "set($set_variable \"\")" ;;
        esac
    done >"$work/fake platform.cmake"
    [ "$1" = PELLARNO_TESTS_CAN ] || echo "set(PELLARNO_TESTS_CAN $2)" >>"$work/fake platform.cmake"
    [ "$1" = PELLARNO_TESTS_CANNOT ] || echo "set(PELLARNO_TESTS_CANNOT $3)" >>"$work/fake platform.cmake"
}

# usage: include_platform    (whether the build takes the file; what it said, in $work/said)
include_platform() {
    printf 'cmake_minimum_required(VERSION 3.25)\ninclude("%s")\ninclude_platform("%s")\n' "$module" "$work/fake platform.cmake" >"$work/take.cmake"
    "$cmake" -P "$work/take.cmake" >"$work/said" 2>&1
}

# usage: expect_refused MESSAGE
expect_refused() {
    include_platform && fail "taken, though the file $2"
    tr -s ' \n' '  ' <"$work/said" | grep -qF "$1" || fail "refused, but not for what it is: $(cat "$work/said")"
    grep -qF "fake platform.cmake" "$work/said" || fail "refused without naming the file: $(cat "$work/said")"
}

all=$(echo $capabilities)
platform_file none "$all" '""'
include_platform || fail "a file that sets everything was refused: $(cat "$work/said")"

for variable in $variables; do
    platform_file "$variable" "$all" '""'
    expect_refused "leaves $variable unset" "leaves $variable unset"
done

first=${all%% *}
rest=${all#* }
platform_file none "$rest" '""'
expect_refused "says neither that its tests have $first" "says nothing of $first"
platform_file none "$all" "$first"
expect_refused "says both that its tests have $first" "says both of $first"
platform_file none "$all teleport" '""'
expect_refused "names teleport, which is none of the tests' capabilities" "names teleport"
echo "every variable and capability checked: $(echo $variables | wc -w) variables, capabilities $all"
