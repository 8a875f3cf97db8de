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

# Polls until the command given succeeds, for at most about 60 seconds.
await() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -ge 600 ] && return 1
        sleep 0.1
    done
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
    terminal-unknown-locale) locale="LANG=xx_XX.UTF-8" encoding=WINDOWS-1252 ;;
    terminal-waits-for-word) locale="LANG=C.UTF-8" encoding=UTF-8 ;;
    *) fail "unknown case $case_name" ;;
    esac
    iconv -f WINDOWS-1252 -t "$encoding" "$golden" | with_crlf >"$work/expected"
    if [ "$case_name" = terminal-waits-for-word ]; then
        expect_wait transcript_written "$work/out" on_terminal "$locale" "$@"
    else
        on_terminal "$locale" "$@" </dev/null >"$work/out" 2>"$work/err"
        rc=$?
    fi
    expect_output "$rc"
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
