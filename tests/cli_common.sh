# Shared by the shell tests, which source it after setting `program` to the name of the program under
# test. TEST_TARGET=windows in the environment says that the command under test runs a Windows build.

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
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

# Whether the file ACTUAL holds the whole of the file EXPECTED yet, for await. What it holds so far
# must be the start of EXPECTED: when it is not, the test fails at once, since waiting cannot mend it.
# ACTUAL may be growing while it is looked at, so it is read once, and only what was read is judged.
# usage: grown_into EXPECTED ACTUAL
grown_into() {
    [ -e "$2" ] || return 1
    cat "$2" >"$work/grown-so-far"
    cmp -s "$1" "$work/grown-so-far" && return 0
    head -c "$(wc -c <"$work/grown-so-far")" "$1" | cmp -s - "$work/grown-so-far" ||
        fail "the output is not what was expected: $(cmp "$1" "$work/grown-so-far" 2>&1)"
    return 1
}

# Each LF as CR LF, as a Windows console program writes its line ends and a terminal shows them. Text
# after the last LF stays as it is.
# usage: with_crlf [FILE]
with_crlf() { sed -z 's/\n/\r\n/g' "$@"; }

# Runs COMMAND with only the locale variables in LOCALE set (NAME=VALUE words, or - for none);
# LC_ALL, LC_CTYPE and LANG are unset otherwise.
# usage: with_locale LOCALE COMMAND...
with_locale() {
    locale=$1
    shift
    [ "$locale" = - ] && locale=
    # shellcheck disable=SC2086 # LOCALE is a list of words
    env -u LC_ALL -u LC_CTYPE -u LANG $locale "$@"
}

# script(1) runs its command through the shell, so each word is quoted for it.
shell_quote() {
    for word in "$@"; do
        printf "'%s' " "$(printf '%s' "$word" | sed "s/'/'\\\\''/g")"
    done
}

# Runs COMMAND on a pseudo-terminal (script(1)): the terminal is its standard input, output and error,
# and what comes on script's own standard input is typed on it. Echo is off, so the terminal shows
# only what the program writes, each LF as CR LF.
# usage: on_terminal LOCALE COMMAND...   (LOCALE as for with_locale)
on_terminal() {
    locale=$1
    shift
    with_locale "$locale" SHELL=/bin/sh script --quiet --return --echo never --command "$(shell_quote "$@")" \
        /dev/null
}

# Checks a finished run: standard output exactly the bytes in $work/expected, nothing on standard
# error, status 0.
expect_output() {
    rc=$1
    cmp "$work/expected" "$work/out" || fail "standard output is not the expected bytes"
    [ -s "$work/err" ] && fail "standard error is not empty: $(cat "$work/err")"
    [ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
    return 0
}
