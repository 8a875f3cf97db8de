#!/bin/sh
# console_host starts again only a program that Wine lost as it started: a program that is not there
# fails to start once, and the host says why and ends, instead of trying again.
# usage: console_host_test.sh RUN HOST   (RUN runs a Windows program: wine-run.sh)
set -u
run=$1
host=$2

program=console_host
. "$(dirname "$0")/../cli_common.sh"

# On a terminal, where Wine gives the host the console it needs; its standard error to a file.
on_terminal - sh -c '"$@" 2>"$0"' "$work/err" "$run" "$host" "Z:$work/report" 850 "\"Z:$work/no such program.exe\"" \
    </dev/null >"$work/screen" 2>/dev/null
rc=$?
[ "$rc" -eq 2 ] || fail "exit status $rc, expected 2: $(cat "$work/err")"
# ERROR_FILE_NOT_FOUND, once.
printf 'console_host: CreateProcess failed: error 2\r\n' >"$work/want-err"
cmp -s "$work/want-err" "$work/err" || fail "standard error: $(cat "$work/err")"
[ ! -e "$work/report" ] || fail "a report was written for a program that never started"
echo "a program that is not there: one failure to start, said once"
