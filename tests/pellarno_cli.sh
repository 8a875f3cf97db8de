#!/bin/sh
# Runs pellarno as a user would and checks its whole output, its errors and its exit status.
# usage: pellarno_cli.sh CASE GOLDEN COMMAND...   (COMMAND may start with an emulator)
# TEST_TARGET=windows in the environment says that COMMAND runs a Windows build, which writes CR LF.
# Exits 77 when a case cannot run on this platform.
set -u

case_name=$1
golden=$2
shift 2

program=pellarno
. "$(dirname "$0")/cli_common.sh"

# A Windows console program writes CR LF for each line end.
if on_windows; then
    with_crlf "$golden" >"$work/expected"
else
    cp "$golden" "$work/expected"
fi

# Runs with standard input from the file named in $input.
run_with_input() {
    "$@" <"$input" >"$work/out" 2>"$work/err"
}

# Each line is flushed as it ends: the program writes its standard output once a line.
with_strace() {
    linux_only "strace"
    command -v strace >/dev/null || fail "strace is needed here: install Debian's strace"
    # LeakSanitizer cannot work under ptrace; the runs without strace look for leaks.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# usage: expect_a_write_a_line   (after a run under strace -o $work/trace -e trace=write)
expect_a_write_a_line() {
    writes=$(grep -c '^write(1,' "$work/trace")
    lines=$(wc -l <"$golden")
    [ "$writes" -eq "$lines" ] || fail "$writes writes to standard output for the $lines lines of a run"
}

transcript_written() { cmp -s "$work/expected" "$work/out"; }
error_reported() { [ -s "$work/err" ]; }
still_running() { kill -0 "$pid" 2>/dev/null; }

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

case $case_name in
stdin-eof)
    "$@" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
stdin-closed)
    linux_only "a closed standard input"
    "$@" <&- >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
stdin-blanks)
    input=$work/input
    printf ' \n\n\t\n   \n\n' >"$input"
    run_with_input "$@"
    expect_output $?
    ;;
stdin-two-words)
    input=$work/input
    printf 'first second\n' >"$input"
    run_with_input "$@"
    expect_output $?
    ;;
stdin-long-word)
    # 1 MiB without a blank: far past the 99 characters the buffer takes.
    input=$work/input
    head -c 1048576 /dev/zero | tr '\0' 'x' >"$input"
    run_with_input "$@"
    expect_output $?
    ;;
stdin-all-bytes)
    # Every byte value from 0 to 255, twice over.
    input=$work/input
    i=0
    while [ "$i" -lt 256 ]; do
        printf "\\$(printf '%03o' "$i")"
        i=$((i + 1))
    done >"$work/bytes"
    cat "$work/bytes" "$work/bytes" >"$input"
    run_with_input "$@"
    expect_output $?
    ;;
waits-for-word)
    linux_only "a FIFO"
    expect_wait transcript_written "$work/out" "$@"
    expect_output "$rc"
    ;;
terminal-*)
    # Under Wine a terminal gets a Windows console, which draws its screen with escape sequences: the
    # Windows side is tested on the console's code page instead.
    linux_only "a terminal that shows the bytes written"
    # The locale variables set, and the encoding the terminal is then written in.
    case $case_name in
    terminal-utf8) locale="LANG=C.UTF-8" encoding=UTF-8 ;;
    terminal-lc-ctype-utf8) locale="LANG=C LC_CTYPE=C.UTF-8" encoding=UTF-8 ;;
    terminal-c) locale="LANG=C" encoding=WINDOWS-1252 ;;
    terminal-lc-all-c) locale="LC_ALL=C LANG=C.UTF-8" encoding=WINDOWS-1252 ;;
    terminal-no-locale) locale="" encoding=WINDOWS-1252 ;;
    # Locales that this machine has not installed, so the C library cannot load them: their names say
    # what the user asked for.
    terminal-unknown-locale) locale="LANG=xx_XX.UTF-8" encoding=UTF-8 ;;
    terminal-uninstalled-lang) locale="LANG=da_DK.UTF-8" encoding=UTF-8 ;;
    terminal-uninstalled-lc-all) locale="LC_ALL=da_DK.utf8 LANG=C" encoding=UTF-8 ;;
    terminal-uninstalled-lc-ctype) locale="LC_CTYPE=en_US.UTF-8 LANG=C" encoding=UTF-8 ;;
    terminal-uninstalled-latin1) locale="LANG=da_DK.ISO-8859-1" encoding=WINDOWS-1252 ;;
    terminal-lc-all-c-over-uninstalled) locale="LC_ALL=C LANG=da_DK.UTF-8" encoding=WINDOWS-1252 ;;
    terminal-waits-for-word | terminal-writes) locale="LANG=C.UTF-8" encoding=UTF-8 ;;
    *) fail "unknown case $case_name" ;;
    esac
    iconv -f WINDOWS-1252 -t "$encoding" "$golden" | with_crlf >"$work/expected"
    case $case_name in
    terminal-waits-for-word)
        expect_wait transcript_written "$work/out" on_terminal "$locale" "$@"
        ;;
    terminal-writes)
        with_strace
        on_terminal "$locale" strace -o "$work/trace" -e trace=write "$@" </dev/null >"$work/out" 2>"$work/err"
        rc=$?
        expect_a_write_a_line
        ;;
    *)
        on_terminal "$locale" "$@" </dev/null >"$work/out" 2>"$work/err"
        rc=$?
        ;;
    esac
    expect_output "$rc"
    ;;
pipe-writes)
    with_strace
    { strace -o "$work/trace" -e trace=write "$@" </dev/null 2>"$work/err"; echo $? >"$work/rc"; } | cat >"$work/out"
    expect_a_write_a_line
    expect_output "$(cat "$work/rc")"
    ;;
console-calls | redirected-calls)
    # Wine traces each console call a Windows program makes, WriteConsoleW with its text. Its own C
    # runtime would write a console a character at a time, whatever the code page, so the calls are
    # checked, not only the screen.
    [ "$(LC_ALL=C tr -d ' -~\n\345\346' <"$golden" | wc -c)" -eq 0 ] ||
        fail "the transcript holds characters that this check does not spell as Wine does"
    export WINE_RUN_DEBUG=+relay,+console
    if [ "$case_name" = console-calls ]; then
        # One call a line, each line as Unicode text: "\00e5" is how Wine spells U+00E5.
        on_terminal "" sh -c '"$@" </dev/null 2>"$0"' "$work/trace" "$@" >"$work/screen" 2>"$work/err"
        rc=$?
        LC_ALL=C sed 's/\xe5/\\00e5/g; s/\xe6/\\00e6/g; s/^/L"/; s/$/\\n"/' "$golden" >"$work/want-calls"
        sed -n 's/^[0-9a-f]*:trace:console:WriteConsoleW ([0-9A-Fa-f]*,\(L".*"\),[0-9]*,[0-9A-Fa-f]*,[0-9A-Fa-f]*)$/\1/p' \
            "$work/trace" >"$work/calls"
        cmp -s "$work/want-calls" "$work/calls" || fail "WriteConsoleW was called $(wc -l <"$work/calls") times, first with:$(echo; head -n 5 "$work/calls")"
        [ "$rc" -eq 0 ] || fail "exit status $rc"
    else
        # Standard output to a file, on a terminal, where the process has a console all the same: the
        # file gets the bytes, and nothing is written to the console. The word is typed on the
        # terminal. Wine's console takes a line feed for Ctrl+Enter, and with its output off the
        # terminal it leaves the terminal's settings as they are, so the terminal is set to pass Enter
        # on as the carriage return it is.
        mkfifo "$work/in" || fail "cannot make a FIFO"
        on_terminal "" sh -c 'stty -icrnl; trace=$1; shift; "$@" >"$0" 2>"$trace"' "$work/out" "$work/trace" "$@" \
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
    fi
    if grep -E 'Call KERNEL32\.SetConsole(Output)?CP\(' "$work/trace"; then fail "a code page was set"; fi
    ;;
utf8-file)
    # A UTF-8 locale changes nothing for a file or a pipe: they get the bytes as they are.
    with_locale "LANG=C.UTF-8" "$@" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
    ;;
utf8-pipe)
    { with_locale "LANG=C.UTF-8" "$@" </dev/null 2>"$work/err"; echo $? >"$work/rc"; } | cat >"$work/out"
    expect_output "$(cat "$work/rc")"
    ;;
stdout-full)
    expect_write_error_on_full_stdout "$@"
    ;;
stdout-full-waits)
    [ -w /dev/full ] || skip "no /dev/full here"
    linux_only "/dev/full and a FIFO"
    expect_wait error_reported /dev/full "$@"
    expect_write_error "$rc" "No space left on device"
    ;;
stdout-closed)
    expect_write_error_on_closed_stdout "$@"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
