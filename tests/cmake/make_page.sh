#!/bin/sh
# How the page is made of its parts (page/make-page.cmake), as far as the style goes: the page's and
# the lesson's style are taken without their comments and the blanks around their punctuation; a
# style with a comment beside a rule, or a text in quotes that holds punctuation, whose blanks that
# would take, is refused, naming what.
# usage: make_page.sh CMAKE MODULE LESSON-FOLDER
set -u
cmake=$1
module=$2
lesson=$3

program=make-page
. "$(dirname "$0")/../cli_common.sh"

# A lesson of no lines, and the program's and the lesson's scripts, and its WebAssembly.
mkdir "$work/lesson"
cp "$lesson/lesson.html" "$work/lesson/"
echo '{"runs": {"run": {"lines": []}, "copies": {"lines": []}}}' >"$work/lesson.json"
echo 'var program;' >"$work/program.js"
echo 'AGFzbQ==' >"$work/program.txt"
echo 'var lesson;' >"$work/lesson.js"

# Makes the page with $work/lesson/lesson.css, what it said in $work/said: whether it made it.
# usage: make_page
make_page() {
    rm -f "$work/page.html"
    "$cmake" -DPROGRAM=pellarno -DTITLE=pellarno -DDESCRIPTION=pellarno "-DSCRIPT=$work/program.js" \
        "-DWASM=$work/program.txt" "-DPAGE=$work/page.html" "-DLESSON=$work/lesson.json" "-DLESSON_DIR=$work/lesson" \
        "-DLESSON_SCRIPT=$work/lesson.js" -P "$module" >"$work/said" 2>&1
}

# usage: expect_refused MESSAGE WHAT
expect_refused() {
    make_page && fail "taken, though the style $2"
    tr -s ' \n' '  ' <"$work/said" | grep -qF "$1" || fail "refused, but not for what it is: $(cat "$work/said")"
    [ ! -e "$work/page.html" ] || fail "refused, and made a page all the same"
}

# The tree's own style, with one rule of the tests' own beside its comment.
{
    cat "$lesson/lesson.css"
    printf '/* A rule of the test'"'"'s own. */\n.test-rule, .other { margin: 0; }\n'
} >"$work/lesson/lesson.css"
make_page || fail "the tree's own style was refused: $(cat "$work/said")"
grep -qF '.test-rule,.other{margin:0}' "$work/page.html" || fail "the style keeps its blanks: $(grep -F test-rule "$work/page.html")"
! grep -qF '/*' "$work/page.html" || fail "the style keeps its comments: $(grep -F '/*' "$work/page.html")"

echo '.badge::after { content: "shared: by a list, or two"; }' >"$work/lesson/lesson.css"
expect_refused "holds a text in quotes with punctuation" "holds \"shared: by a list, or two\""
echo ".badge::after { content: 'a, b'; }" >"$work/lesson/lesson.css"
expect_refused "holds a text in quotes with punctuation" "holds 'a, b'"
echo '.badge { margin: 0; } /* beside a rule */' >"$work/lesson/lesson.css"
expect_refused "holds a comment that does not stand on lines of its own" "has a comment beside a rule"
echo "the style taken without its comments and blanks, and refused with punctuation in quotes or a comment beside a rule"
