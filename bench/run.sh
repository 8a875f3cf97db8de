#!/bin/sh
# Whole-run instruction counts (Valgrind's callgrind) and sizes of the packaged programs, beside two
# floors:
#   C reference     a C program that writes pellarno's transcript with one write(2) a line
#   plain std::cout the transcript's lines through std::cout, each flushed, its numbers formatted by
#                   the stream as pellarno formats them, built with the release build's flags and
#                   linkage (bench/plain_cout.cpp)
#   release         the .tar.gz's standalone programs, libstdc++ linked in
#   .deb            the Debian package's, with the shared C++ runtime
# Output goes to a pipe, and for one row to a UTF-8 terminal (script(1)'s pseudo-terminal), where
# pellarno converts its text. The programs are hardened as Debian builds them (immediate binding
# included) and installed stripped, as their packages hold them. Every program runs in the same
# small environment, since the loader's and the runtime's work grows with its size: the figures
# repeat from one shell to the next.
# Then the web page of the web build: its size, gzipped as a server would send it, the size of the
# WebAssembly inside it, as emcc made it and deflated as the page holds it, and the time from the start
# of the navigation to the transcript's last line in headless Chromium (bench/page_time.py, the median
# of ten loads after a first one in the same browser), and pellarno's page's time against
# slashprint's, as a ratio.
# Run by hand; it passes or fails nothing. Needs cmake, ninja, g++, gcc, dpkg-dev, valgrind,
# script(1), and for the page emscripten, chromium, chromium-driver and python3-selenium.
# usage: bench/run.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# A scratch folder, removed at the end, and shell_quote, as the tests have them.
program=bench
. "$root/tests/cli_common.sh"

cd "$root"
for preset in release deb; do
    cmake --preset $preset >/dev/null
    cmake --build --preset $preset >/dev/null
    cmake --install build/$preset --prefix "$work/$preset" --strip >/dev/null
done
cmake --build --preset release --target plain_cout >/dev/null
strip -o "$work/plain_cout" build/release/bench/plain_cout

gcc -O2 -Ibuild/release/bench -o "$work/reference" bench/reference.c
for floor in reference plain_cout; do
    "$work/$floor" >"$work/out"
    cmp -s tests/golden/pellarno.out "$work/out" || { echo "$floor does not write the transcript" >&2; exit 1; }
done

# Instructions of a whole run, standard input at end of file and output to a pipe. Valgrind reports
# to a file, where collected() reads the total.
# The command, quoted word by word whatever the scratch folder's name, for eval and for the shell
# that script(1) starts.
collected() { sed -n 's/^==[0-9]*== Collected : //p' "$work/callgrind.log"; }
callgrind=$(shell_quote valgrind --tool=callgrind --callgrind-out-file=/dev/null "--log-file=$work/callgrind.log")

# The one environment of every run: a path, and no locale but what a row asks for.
fixed_environment() { env -i PATH=/usr/bin:/bin "$@"; }

instructions() {
    eval "fixed_environment $callgrind \"\$1\"" </dev/null | cat >/dev/null
    collected
}

instructions_on_terminal() {
    fixed_environment LANG=C.UTF-8 SHELL=/bin/sh script --quiet --echo never --command "$callgrind$(shell_quote "$1")" \
        /dev/null </dev/null >/dev/null
    collected
}

reference=$(instructions "$work/reference")
plain=$(instructions "$work/plain_cout")
pipe=$(instructions "$work/release/bin/pellarno")
terminal=$(instructions_on_terminal "$work/release/bin/pellarno")

printf '%-38s %12s %8s %10s\n' "whole run" "instructions" "ratio" "bytes"
# usage: row WHAT INSTRUCTIONS PROGRAM
row() {
    awk -v what="$1" -v n="$2" -v r="$reference" -v size="$(wc -c <"$3")" \
        'BEGIN { printf "%-38s %12d %8.2f %10d\n", what, n, n / r, size }'
}
row "C reference (one write a line)" "$reference" "$work/reference"
row "plain std::cout (release build)" "$plain" "$work/plain_cout"
row "pellarno (release)" "$pipe" "$work/release/bin/pellarno"
row "pellarno (release, UTF-8 terminal)" "$terminal" "$work/release/bin/pellarno"
row "pellarno (.deb)" "$(instructions "$work/deb/bin/pellarno")" "$work/deb/bin/pellarno"
row "slashprint (release)" "$(instructions "$work/release/bin/slashprint")" "$work/release/bin/slashprint"
row "slashprint (.deb)" "$(instructions "$work/deb/bin/slashprint")" "$work/deb/bin/slashprint"
awk -v p="$pipe" -v t="$terminal" -v c="$plain" 'BEGIN {
    printf "pellarno (release): terminal / pipe %.2f, pipe / plain std::cout %.2f\n", t / p, p / c }'

# The pages, and the WebAssembly of each, as emcc made it and as the page holds it, deflated; and the
# time of pellarno's transcript against slashprint's line, as a ratio.
cmake --preset web >/dev/null
cmake --build --preset web --target pellarno_page slashprint_page >/dev/null
# The python3 with Selenium, the browser and its driver, as the web build found them for its tests.
found() { sed -n "s/^$1:[A-Z]*=//p" build/web/CMakeCache.txt; }
shown=""
for program in itemregister/pellarno slashprint/slashprint; do
    page=build/web/$program.html
    wasm=$(sed -n 's|.*data:application/octet-stream;base64,\([A-Za-z0-9+/=]*\).*|\1|p' "build/web/$program.js" |
        base64 -d | wc -c)
    # shellcheck disable=SC2016 # the script's own names, for Node.js
    deflated=$("$(found CMAKE_CROSSCOMPILING_EMULATOR)" -e '
        const fs = require("fs");
        const base85 = require("vm").runInNewContext(fs.readFileSync("page/base85.js", "utf8") + ";base85", {Uint8Array});
        console.log(base85.decode(fs.readFileSync(process.argv[1], "utf8")).length);' "build/web/$program.wasm.deflated.txt")
    # The last line with its line end, if any, which $() would drop without the dot.
    end=$(tail -n 1 "tests/golden/${program#*/}.out"; echo .)
    # shellcheck disable=SC2046 # two numbers, the transcript's and the lesson's
    set -- $("$(found PELLARNO_PYTHON)" -B bench/page_time.py "$(found PELLARNO_CHROMIUM)" "$(found PELLARNO_CHROMEDRIVER)" \
        "$page" "${end%.}")
    lesson="the lesson $2 ms"
    [ "$2" != - ] || lesson="no lesson"
    printf '%s page: %d bytes, %d gzipped, its WebAssembly %d bytes, %d deflated; the whole transcript shown %s ms after navigation, %s\n' \
        "${program#*/}" "$(wc -c <"$page")" "$(gzip -9 -c "$page" | wc -c)" "$wasm" "$deflated" "$1" "$lesson"
    shown="$shown $1"
done
awk -v shown="$shown" 'BEGIN { split(shown, times, " ");
    printf "pellarno page / slashprint page, the whole transcript shown: %.2f\n", times[1] / times[2] }'
