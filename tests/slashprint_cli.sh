#!/bin/sh
# Runs slashprint as a user would and checks its exact output bytes, its errors and its exit status.
# usage: slashprint_cli.sh CASE COMMAND...   (COMMAND may start with an emulator)
# TEST_TARGET=windows in the environment says that COMMAND runs a Windows build.
# Exits 77 when a case cannot run on this platform.
set -u

case_name=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}

linux_only() {
    [ "${TEST_TARGET:-linux}" = windows ] && skip "$1 needs Linux means"
    return 0
}

# Six bytes, no line end.
printf '5/6/92' >"$work/expected"

expect_output() {
    rc=$1
    cmp "$work/expected" "$work/out" || fail "standard output is not exactly 5/6/92: $(od -c "$work/out")"
    [ -s "$work/err" ] && fail "standard error is not empty: $(cat "$work/err")"
    [ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
    return 0
}

expect_write_error() {
    rc=$1
    reason=$2
    printf 'slashprint: write error: %s\n' "$reason" >"$work/want-err"
    cmp "$work/want-err" "$work/err" || fail "standard error: '$(cat "$work/err")', expected 'slashprint: write error: $reason'"
    [ "$rc" -eq 1 ] || fail "exit status $rc, expected 1"
    return 0
}

case $case_name in
no-arguments)
    "$@" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
arguments)
    # Arguments of any kind change nothing.
    "$@" --help -x "two words" "" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
stdin-closed)
    linux_only "a closed standard input"
    "$@" <&- >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
stdout-full)
    [ -w /dev/full ] || skip "no /dev/full here"
    linux_only "/dev/full"
    "$@" </dev/null >/dev/full 2>"$work/err"
    expect_write_error $? "No space left on device"
    ;;
stdout-closed)
    linux_only "a closed standard output"
    "$@" </dev/null >&- 2>"$work/err"
    expect_write_error $? "Bad file descriptor"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
