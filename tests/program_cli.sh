#!/bin/sh
# Runs a program as a user would, in one kind of situation, and checks its whole standard output, its
# standard error and its exit status.
# usage: program_cli.sh NAME EXPECTED KIND [PARAMETER...] -- COMMAND...
#   NAME      the program's name, as its diagnostics give it
#   EXPECTED  the exact bytes that a whole run writes, with LF line ends
#   COMMAND   runs the program, behind an emulator in a cross build
# TEST_TARGET=windows in the environment says that COMMAND runs a Windows build, which writes CR LF;
# TEST_TARGET=web a web build, which writes UTF-8.
# The kinds, each with its parameters:
#   input GENERATOR         standard input is what the shell command GENERATOR writes
#   closed-input            standard input closed
#   directory-input         standard input a directory, which every read fails on: the wait ends
#   arguments               run with arguments of every sort: options, a word with a blank, an empty one
#   wait                    a FIFO on standard input that brings only blanks and empty lines, then a word:
#                           the program must wait for the word
#   file LOCALE, pipe LOCALE
#                           standard output to a file or a pipe, with the locale variables in LOCALE
#                           (NAME=VALUE words, or - for none): the bytes as they are
#   terminal LOCALE ENCODING
#                           on a pseudo-terminal: the text in ENCODING (an iconv name)
#   terminal-wait LOCALE ENCODING
#                           the same, and the wait for a word typed on the terminal
#   terminal-writes LOCALE ENCODING, pipe-writes
#                           one write(2) a line, counted by strace, on a terminal or a pipe
#   terminal-input LOCALE   a terminal on standard input and error, standard output to a file: the
#                           bytes as they are
#   full-output             standard output on /dev/full: a diagnosis and status 1
#   full-output-wait        the same, and the wait for a word still made
#   closed-output           standard output closed: a diagnosis and status 1
set -u

usage() {
    echo "usage: program_cli.sh NAME EXPECTED KIND [PARAMETER...] -- COMMAND..." >&2
    exit 2
}
program=$1
expected=$2
kind=$3
shift 3
# The kind's parameters, two at the most.
p1=
p2=
count=0
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    count=$((count + 1))
    case $count in
    1) p1=$1 ;;
    2) p2=$1 ;;
    *) usage ;;
    esac
    shift
done
[ "${1-}" = -- ] || usage
shift

. "$(dirname "$0")/cli_common.sh"

# Text as the program under test writes it: a Windows console program writes CR LF for each line end,
# a web build UTF-8.
# usage: as_written [FILE]
as_written() {
    case ${TEST_TARGET:-linux} in
    windows) with_crlf "$@" ;;
    web) iconv -f WINDOWS-1252 -t UTF-8 "$@" ;;
    *) cat "$@" ;;
    esac
}

as_written "$expected" >"$work/expected"

transcript_written() { grown_into "$work/expected" "$work/out"; }
error_reported() { [ -s "$work/err" ]; }
still_running() { kill -0 "$pid" 2>/dev/null; }

# Checks a run whose output could not be written: one diagnosis line, status 1.
expect_write_error() {
    rc=$1
    reason=$2
    printf '%s: write error: %s\n' "$program" "$reason" | as_written >"$work/want-err"
    cmp -s "$work/want-err" "$work/err" ||
        fail "standard error: '$(cat "$work/err")', expected '$program: write error: $reason'"
    [ "$rc" -eq 1 ] || fail "exit status $rc, expected 1"
    return 0
}

# Starts the program on a pipe that stays open, feeds it only blanks and empty lines once READY holds,
# checks that it still waits, then sends a word and returns the exit status in rc.
# usage: expect_wait READY STDOUT COMMAND...
expect_wait() {
    ready=$1
    out=$2
    shift 2
    mkfifo "$work/in" || fail "cannot make a FIFO"
    "$@" <"$work/in" >"$out" 2>"$work/err" &
    pid=$!
    exec 3>"$work/in"
    printf '  \n\n\t \n' >&3
    await "$ready" || fail "the program did not get to its wait"
    printf '\n \n\n' >&3
    sleep 1
    still_running || fail "the program ended before a word arrived"
    printf '  ok\n' >&3
    wait "$pid"
    rc=$?
    pid=
    exec 3>&-
}

# The kinds that count writes run the program under strace, which records them in $work/trace: the
# command becomes strace's, word for word. LeakSanitizer cannot work under ptrace; the runs without
# strace look for leaks.
case $kind in
*-writes)
    command -v strace >/dev/null || fail "strace is needed here: install Debian's strace"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    set -- strace -o "$work/trace" -e trace=write "$@"
    ;;
esac

# Each line is flushed as it ends: the program writes its standard output once a line.
expect_a_write_a_line() {
    writes=$(grep -c '^write(1,' "$work/trace")
    lines=$(wc -l <"$expected")
    [ "$writes" -eq "$lines" ] || fail "$writes writes to standard output for the $lines lines of a run"
}

# What a terminal shows of the expected text in ENCODING: each line end as CR LF.
expect_on_terminal() {
    iconv -f WINDOWS-1252 -t "$1" "$expected" | with_crlf >"$work/expected" ||
        fail "iconv cannot write $1"
}

case $kind in
input)
    # The generator runs byte by byte, whatever the locale.
    LC_ALL=C sh -c "$p1" >"$work/input" || fail "the input generator failed: $p1"
    "$@" <"$work/input" >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
closed-input)
    "$@" <&- >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
directory-input)
    "$@" <"$work" >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
arguments)
    "$@" --help -x "two words" "" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
wait)
    expect_wait transcript_written "$work/out" "$@"
    expect_output "$rc"
    ;;
file)
    with_locale "$p1" "$@" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
pipe)
    { with_locale "$p1" "$@" </dev/null 2>"$work/err"; echo $? >"$work/rc"; } | cat >"$work/out"
    expect_output "$(cat "$work/rc")"
    ;;
terminal)
    expect_on_terminal "$p2"
    on_terminal "$p1" "$@" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
terminal-wait)
    expect_on_terminal "$p2"
    expect_wait transcript_written "$work/out" on_terminal "$p1" "$@"
    expect_output "$rc"
    ;;
terminal-writes)
    expect_on_terminal "$p2"
    on_terminal "$p1" "$@" </dev/null >"$work/out" 2>"$work/err"
    rc=$?
    expect_a_write_a_line
    expect_output "$rc"
    ;;
pipe-writes)
    { "$@" </dev/null 2>"$work/err"; echo $? >"$work/rc"; } | cat >"$work/out"
    expect_a_write_a_line
    expect_output "$(cat "$work/rc")"
    ;;
terminal-input)
    # Standard output is sent to the file from within the terminal's shell.
    on_terminal "$p1" sh -c '"$@" >"$0"' "$work/out" "$@" </dev/null >"$work/screen" 2>"$work/err"
    expect_output $?
    ;;
full-output)
    [ -w /dev/full ] || fail "no /dev/full here"
    "$@" </dev/null >/dev/full 2>"$work/err"
    expect_write_error $? "No space left on device"
    ;;
full-output-wait)
    [ -w /dev/full ] || fail "no /dev/full here"
    expect_wait error_reported /dev/full "$@"
    expect_write_error "$rc" "No space left on device"
    ;;
closed-output)
    "$@" </dev/null >&- 2>"$work/err"
    expect_write_error $? "Bad file descriptor"
    ;;
*)
    fail "unknown kind of test: $kind"
    ;;
esac
