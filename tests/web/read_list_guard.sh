#!/bin/sh
# The guard of the read list (cmake/emscripten-link.sh): a link whose Asyncify list holds a pattern
# that matches no function, or the name of a function that the program does not have, fails and
# leaves no output behind, which a later build would take as up to date. A list that holds only what
# is there links. Should emscripten word its warnings otherwise, the guard would pass such lists
# unseen, and this test fails.
# usage: read_list_guard.sh LINK-SCRIPT EM++
set -u
link=$1
compiler=$2

program=read-list-guard
. "$(dirname "$0")/../cli_common.sh"

printf 'int main() { return 0; }\n' >"$work/main.cpp"
"$compiler" -c "$work/main.cpp" -o "$work/main.o" || fail "em++ cannot compile a program"

# usage: expect_link LIST FAIL|PASS
expect_link() {
    rm -f "$work/out.js"
    sh "$link" "$compiler" "$work/main.o" -sASYNCIFY "-sASYNCIFY_ONLY=$1" -o "$work/out.js" >"$work/said" 2>&1
    rc=$?
    case $2 in
    PASS)
        [ "$rc" -eq 0 ] || fail "the list $1 failed the link: $(cat "$work/said")"
        [ -s "$work/out.js" ] || fail "the list $1 linked, and left no output"
        ;;
    FAIL)
        [ "$rc" -ne 0 ] || fail "the list $1 linked: $(cat "$work/said")"
        grep -q 'an Asyncify list names what the program does not have' "$work/said" ||
            fail "the list $1 failed the link for another reason: $(cat "$work/said")"
        [ ! -e "$work/out.js" ] || fail "the failed link with the list $1 left its output behind"
        ;;
    esac
}

expect_link '["main"]' PASS
expect_link '["main","nothing_matches_this*"]' FAIL
expect_link '["main","no_such_function"]' FAIL
echo "a read list that names what the program does not have fails the link, and leaves nothing behind"
