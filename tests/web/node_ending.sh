#!/bin/sh
# How a web build's program ends under Node.js, as the shell that started it sees it: the exit
# status, the one line on standard error that says why it stopped, if it did, and standard output
# whole up to the ending. The program is the probe (probe.cpp), which a word on standard input lets
# past its read.
# usage: node_ending.sh CASE STATUS MESSAGE COMMAND...   (MESSAGE empty: nothing on standard error)
set -u
case_name=$1
status=$2
message=$3
shift 3

program=probe
. "$(dirname "$0")/../cli_common.sh"

printf 'case %s\n' "$case_name" >"$work/expected"
case $case_name in
*-after-read) echo "read ok" >>"$work/expected" ;;
static) echo "static destroyed" >>"$work/expected" ;;
esac
[ -z "$message" ] || printf '%s\n' "$message" >"$work/want-err"
touch "$work/want-err"

printf 'ok\n' | "$@" "$case_name" >"$work/out" 2>"$work/err"
rc=$?
cmp -s "$work/expected" "$work/out" || fail "standard output: $(head -c 300 "$work/out")"
cmp -s "$work/want-err" "$work/err" || fail "standard error: $(head -c 300 "$work/err")"
[ "$rc" -eq "$status" ] || fail "exit status $rc, expected $status"
echo "$case_name: exit status $rc${message:+, \"$message\"}"
