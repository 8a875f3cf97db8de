#!/bin/sh
# What a Windows console is handed, read from Wine's trace of the calls that pellarno makes. Wine's own
# C runtime would write a console a character at a time, whatever the code page, so the calls are
# checked, not only the screen.
#   console     standard output on a console: Unicode text, one WriteConsoleW a line
#   redirected  standard output to a file, on a terminal where the process has a console all the
#               same: the file gets the bytes, and nothing is written to the console
# Neither sets a code page.
# usage: wine_trace.sh CASE GOLDEN COMMAND...   (COMMAND runs pellarno through wine-run.sh)
set -u

case_name=$1
golden=$2
shift 2

program=pellarno
. "$(dirname "$0")/../cli_common.sh"

[ "$(LC_ALL=C tr -d ' -~\n\345\346' <"$golden" | wc -c)" -eq 0 ] ||
    fail "the transcript holds characters that this check does not spell as Wine does"
export WINE_RUN_DEBUG=+relay,+console

case $case_name in
console)
    # One call a line, each line as Unicode text: "\00e5" is how Wine spells U+00E5.
    on_terminal - sh -c '"$@" </dev/null 2>"$0"' "$work/trace" "$@" >"$work/screen" 2>"$work/err"
    rc=$?
    LC_ALL=C sed 's/\xe5/\\00e5/g; s/\xe6/\\00e6/g; s/^/L"/; s/$/\\n"/' "$golden" >"$work/want-calls"
    sed -n 's/^[0-9a-f]*:trace:console:WriteConsoleW ([0-9A-Fa-f]*,\(L".*"\),[0-9]*,[0-9A-Fa-f]*,[0-9A-Fa-f]*)$/\1/p' \
        "$work/trace" >"$work/calls"
    cmp -s "$work/want-calls" "$work/calls" ||
        fail "WriteConsoleW was called $(wc -l <"$work/calls") times, first with:$(echo; head -n 5 "$work/calls")"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    ;;
redirected)
    # The word is typed on the terminal. Wine's console takes a line feed for Ctrl+Enter, and with its
    # output off the terminal it leaves the terminal's settings as they are, so the terminal is set to
    # pass Enter on as the carriage return it is.
    with_crlf "$golden" >"$work/expected"
    transcript_written() { grown_into "$work/expected" "$work/out"; }
    mkfifo "$work/in" || fail "cannot make a FIFO"
    on_terminal - sh -c 'stty -icrnl; trace=$1; shift; "$@" >"$0" 2>"$trace"' "$work/out" "$work/trace" "$@" \
        <"$work/in" >"$work/screen" 2>"$work/err" &
    pid=$!
    exec 3>"$work/in"
    await transcript_written || fail "the program did not get to its wait"
    printf 'ok\r' >&3
    wait "$pid"
    rc=$?
    pid=
    exec 3>&-
    expect_output "$rc"
    grep -q 'Call KERNEL32\.GetConsoleMode(' "$work/trace" || fail "Wine traced no console call"
    if grep -E 'Call KERNEL32\.WriteConsole[AW]\(' "$work/trace"; then fail "the console was written to"; fi
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
if grep -E 'Call KERNEL32\.SetConsole(Output)?CP\(' "$work/trace"; then fail "a code page was set"; fi
