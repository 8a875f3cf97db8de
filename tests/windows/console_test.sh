#!/bin/sh
# Runs the console unit tests of a Windows build on a pseudo-terminal, where Wine gives the program
# a console, and checks from their XML report that they all ran there and passed: without a console
# they would only skip.
# usage: console_test.sh COMMAND...   (COMMAND runs the unit tests, through Wine)
set -u

program=console_tests
. "$(dirname "$0")/../cli_common.sh"

cd "$work" || fail "cannot enter $work"
# The console's screen comes out with escape sequences, so the report is read instead of the screen.
on_terminal - "$@" --gtest_filter='ConsoleTest.*' --gtest_output=xml:console.xml </dev/null \
    >screen 2>"$work/err"
rc=$?
[ -s console.xml ] || fail "no test report written (status $rc)"
grep -q '<testcase ' console.xml || fail "no test ran: $(cat console.xml)"
grep -q 'result="skipped"' console.xml && fail "a test was skipped, so there was no console: $(cat console.xml)"
grep -q '<failure' console.xml && fail "a test failed: $(cat console.xml)"
[ "$rc" -eq 0 ] || fail "exit status $rc: $(cat "$work/err")"
echo "$(grep -c '<testcase ' console.xml) console tests ran on a console and passed"
