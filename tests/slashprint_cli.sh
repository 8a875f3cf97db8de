#!/bin/sh
# Runs slashprint as a user would and checks its exact output bytes, its errors and its exit status.
# usage: slashprint_cli.sh CASE COMMAND...   (COMMAND may start with an emulator)
# TEST_TARGET=windows in the environment says that COMMAND runs a Windows build.
# Exits 77 when a case cannot run on this platform.
set -u

case_name=$1
shift

program=slashprint
. "$(dirname "$0")/cli_common.sh"

# Six bytes, no line end.
printf '5/6/92' >"$work/expected"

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
    expect_write_error_on_full_stdout "$@"
    ;;
stdout-closed)
    expect_write_error_on_closed_stdout "$@"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
