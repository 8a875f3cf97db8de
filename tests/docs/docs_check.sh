#!/bin/sh
# Keeps the documents true to the tree: in README.md, BUILDING.md and HACKING.md, every program-test
# row that they quote stands in a CMakeLists.txt as written, every preset that a command of theirs
# names exists as that kind of preset, and every path of the repository that they quote exists. What
# they quote is their code: the spans between backticks and the fenced blocks.
# usage: docs_check.sh ROOT CMAKE
set -u

root=$1
cmake=$2
program=docs
. "$(dirname "$0")/../cli_common.sh"

cd "$root" || fail "cannot enter $root"
documents="README.md BUILDING.md HACKING.md"
problems=0
problem() {
    echo "$*" >&2
    problems=$((problems + 1))
}

# The code of the documents, a line each: each fenced block's lines and each span between backticks.
for document in $documents; do
    [ -f "$document" ] || fail "no $document"
    awk '/^[[:space:]]*```/ { fenced = !fenced; next }
         fenced { print; next }
         { while (match($0, /`[^`]+`/)) { print substr($0, RSTART + 1, RLENGTH - 2); $0 = substr($0, RSTART + RLENGTH) } }' \
        "$document"
done >"$work/code"

# Every quoted row, as a whole line of some CMakeLists.txt of the tree.
find . -path ./build -prune -o -name CMakeLists.txt -print | xargs sed 's/^[[:space:]]*//' >"$work/rows"
sed -n 's/^[[:space:]]*\(add_program_test(.*\)$/\1/p' "$work/code" | while IFS= read -r row; do
    grep -qxF "$row" "$work/rows" || echo "$row"
done >"$work/missing-rows"
while IFS= read -r row; do problem "no CMakeLists.txt has the row: $row"; done <"$work/missing-rows"

# Every preset named by a command, among the presets of its kind. A name in capitals stands for any.
for kind in configure build test package; do
    "$cmake" --list-presets="$kind" | sed -n 's/^  "\([^"]*\)".*/\1/p' >"$work/presets-$kind"
done
"$cmake" --workflow --list-presets | sed -n 's/^  "\([^"]*\)".*/\1/p' >"$work/presets-workflow"
grep -oE '(cmake --workflow|cmake --build|cmake|ctest|cpack) --preset[= ][a-z0-9][a-z0-9_-]*' "$work/code" |
    sort -u >"$work/commands"
while IFS= read -r command; do
    name=${command##*[= ]}
    case $command in
    "cmake --workflow"*) kind=workflow ;;
    "cmake --build"*) kind=build ;;
    cmake*) kind=configure ;;
    ctest*) kind=test ;;
    cpack*) kind=package ;;
    esac
    grep -qxF "$name" "$work/presets-$kind" || problem "no $kind preset '$name', which '$command' names"
done <"$work/commands"

# Every word of the code that starts with a top-level folder or file of the repository is a path in
# it. The build folder is made, not kept, and is not one.
ls -A | grep -vxE '\.git|build' >"$work/top"
tr -s ' \t' '\n\n' <"$work/code" | sed "s/^[\"'(]*//; s/[\"'),;:.]*\$//" | sort -u >"$work/words"
while IFS= read -r word; do
    first=${word%%/*}
    grep -qxF -e "$first" "$work/top" || continue
    [ -e "$word" ] || problem "no path $word in the repository"
done <"$work/words"

[ "$problems" -eq 0 ] || fail "$problems places where the documents are not true to the tree"
echo "$documents: every quoted row, preset and path is in the tree"
