#!/bin/sh
# A Windows console has the same code page after pellarno as before it, however the run ends: with a
# word, or with Ctrl+C at the wait, which ends the program without running a destructor. The console
# is a tmux pane, where Wine gives a program a console and tmux types what a user would; console_host
# puts that console on code page 850 and runs pellarno on it.
# usage: console_code_page.sh CASE GOLDEN RUN HOST PROGRAM
#   CASE: word or ctrl-c; RUN runs a Windows program (wine-run.sh); HOST is console_host.exe.
set -u

case_name=$1
golden=$2
run=$3
host=$4
target=$5

program=pellarno
. "$(dirname "$0")/../cli_common.sh"

command -v tmux >/dev/null || fail "tmux is needed here: install Debian's tmux"

# A tmux server of this test's own, so that no user's session is touched, and a UTF-8 terminal
# whatever locale the test was started in: in another, tmux would show each letter beyond ASCII as
# "_", and Wine would write the pane in another character set. Its socket is in the test's own
# folder: tmux leaves a socket behind when its server ends, which the folder takes with it.
pane() { LC_ALL=C.UTF-8 tmux -u -S "$work/tmux" -f /dev/null "$@"; }
trap 'pane kill-server 2>/dev/null; cleanup' EXIT

# The whole transcript is on the screen, in the terminal's UTF-8: the program waits for its word. The
# screen's rows down to the last that is not empty must be the start of it all along, so that other
# text fails the test at once.
iconv -f WINDOWS-1252 -t UTF-8 "$golden" >"$work/on-screen"
waiting() {
    pane capture-pane -p -t test | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/screen"
    grown_into "$work/on-screen" "$work/screen"
}
reported() { [ -s "$work/report" ]; }

# Wine takes a path from the root of the file system on drive Z:.
pane new-session -d -s test -x 100 -y 80 \
    "$(shell_quote "$run" "$host" "Z:$work/report" 850 "\"Z:$target\"") 2>$(shell_quote "$work/err")" ||
    fail "tmux could not start the console"
await waiting ||
    fail "the program did not get to its wait: $(pane capture-pane -p -t test 2>&1), $(cat "$work/err")"

case $case_name in
word)
    pane send-keys -t test ok Enter
    statuses=0
    ;;
ctrl-c)
    pane send-keys -t test C-c
    # Ended by Ctrl+C: Windows says STATUS_CONTROL_C_EXIT, Wine's default handler 0.
    statuses="c000013a 0"
    ;;
*) fail "unknown case $case_name" ;;
esac
await reported || fail "the host reported nothing: $(cat "$work/err")"

read -r code_page exit_status <"$work/report"
case " $statuses " in
*" $exit_status "*) ;;
*) fail "exit status $exit_status, expected one of: $statuses" ;;
esac
[ "$code_page" = 850 ] || fail "the console was left on code page $code_page, not the 850 it had"
echo "the console kept code page 850 after a run ended by $case_name"
