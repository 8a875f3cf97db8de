#!/bin/sh
# The lesson's recording (lesson/record.js), case by case. It refuses, in one line that says what
# differs or what to do, and writes nothing: when what a run wrote is not its golden transcript,
# whether a line differs, the run is shorter or it is longer; when one write holds more than one line;
# when a line has no writer among the sources given; when the recording was built optimised, or
# without the lifetime plugin; when it ends well and writes no recording, runs out of memory or
# writes one too long to read; and when the symbolizer is not there or cannot read the recording. Each case seeds its fault into a recording of its own. And it knows a file by its path: given two sources of one base name, pellarno's
# main.cpp and slashprint's, it shows both, each with its own lines and named by its path.
# usage: recording.sh NODE RECORD.js SYMBOLIZER ROOT CASE PELLARNO-RECORDING TWO-LINES-RECORDING
#                     OPTIMISED-RECORDING UNPLUGGED-RECORDING GOLDEN SOURCE...
#   CASE: output-not-golden, output-shorter-than-golden, output-longer-than-golden, two-lines-a-write,
#   a-line-without-writer, an-optimised-recording, a-recording-without-the-plugin,
#   a-recording-that-writes-nothing, a-recording-that-runs-out-of-memory,
#   a-recording-too-long-to-read, no-symbolizer, a-symbolizer-that-cannot-read or
#   two-files-of-one-name; the sources are pellarno's
set -u
. "$(dirname "$0")/record_common.sh"
shift 4
case_name=$1
pellarno=$2
two_lines=$3
optimised=$4
unplugged=$5
golden=$6
shift 6

# usage: expect_refused MESSAGE RECORDING GOLDEN SOURCE...
expect_refused() {
    message=$1
    shift
    record_lesson --run run "$@"
    rc=$?
    [ "$rc" -ne 0 ] || fail "record.js took it: $(cat "$work/err")"
    grep -qF -- "$message" "$work/err" || fail "record.js refused, but not for what it is: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "record.js refused in more than one line: $(cat "$work/err")"
    [ ! -e "$work/lesson.json" ] || fail "record.js refused, and wrote a lesson all the same"
}

# The place of the first line of the golden transcript that is TEXT, counted from 1.
# usage: line_number TEXT
line_number() {
    grep -nxF -- "$1" "$golden" | head -n 1 | cut -d: -f1
}

case $case_name in
output-not-golden)
    sed 's/^Varenr: 1003$/Varenr: 1033/' "$golden" >"$work/golden"
    expect_refused "wrote is not golden: its line $(line_number 'Varenr: 1003') is \"Varenr: 1003\", where golden has \"Varenr: 1033\"" \
        "$pellarno" "$work/golden" "$@"
    ;;
output-shorter-than-golden)
    { cat "$golden"; echo "Destruct af  1005"; } >"$work/golden"
    lines=$(wc -l <"$golden")
    expect_refused "it ends after line $lines, where golden goes on with line $((lines + 1)), \"Destruct af  1005\"" \
        "$pellarno" "$work/golden" "$@"
    ;;
output-longer-than-golden)
    sed '$d' "$golden" >"$work/golden"
    expect_refused "its line $(wc -l <"$golden"), \"Destruct af  1004\", goes on past the end of golden" \
        "$pellarno" "$work/golden" "$@"
    ;;
two-lines-a-write)
    printf 'Vare oversigt\nSlut p\345 vare oversigt\n' >"$work/golden"
    expect_refused "holds 2 line ends" "$two_lines" "$work/golden" "$@" "$root/tests/lesson/two_lines.cpp"
    ;;
a-line-without-writer)
    # Item.cpp, which writes the items' lines and the destructions, left out.
    for source in "$@"; do
        shift
        [ "${source##*/}" = Item.cpp ] || set -- "$@" "$source"
    done
    expect_refused "has no writer in" "$pellarno" "$golden" "$@"
    ;;
an-optimised-recording)
    expect_refused "was compiled with -O1 and -g: a recording is built at -O0 -g" "$optimised" "$golden" "$@"
    ;;
a-recording-without-the-plugin)
    expect_refused "run: no constructor told the recorder that it ran: a recording is compiled with the lifetime plugin" \
        "$unplugged" "$golden" "$@"
    ;;
a-recording-that-writes-nothing)
    # pellarno's recording build, whose program ends at once, as a run that lost its recording at
    # its exit ends.
    : >"$work/silent.js"
    cp "${pellarno%.js}.wasm" "$work/silent.wasm"
    expect_refused "run: $work/silent.js ended with status 0 and wrote no recording: a recording build writes one" \
        "$work/silent.js" "$golden" "$@"
    ;;
a-recording-that-runs-out-of-memory)
    # A run that takes ever more, in a Node.js of a small heap, beside pellarno's recording build.
    printf 'const kept = [];\nfor (;;) {\n  kept.push(new Array(1 << 16).fill(kept.length));\n}\n' >"$work/hungry.js"
    cp "${pellarno%.js}.wasm" "$work/hungry.wasm"
    NODE_OPTIONS=--max-old-space-size=48
    export NODE_OPTIONS
    expect_refused "run: $work/hungry.js ran out of memory: FATAL ERROR:" "$work/hungry.js" "$golden" "$@"
    ;;
a-recording-too-long-to-read)
    # As a run writes a recording longer than one string of Node.js, in a file that takes no room,
    # beside pellarno's recording build.
    printf 'const fs = require("fs");\nfs.ftruncateSync(fs.openSync(process.env.PELLARNO_RECORDING, "w"), 2 ** 30 + 1);\n' \
        >"$work/long.js"
    cp "${pellarno%.js}.wasm" "$work/long.wasm"
    expect_refused "run: the recording of $work/long.js is 1073741825 bytes, more than the" "$work/long.js" "$golden" "$@"
    ;;
no-symbolizer)
    symbolizer=$work/no-llvm-symbolizer
    expect_refused "cannot run $symbolizer" "$pellarno" "$golden" "$@"
    ;;
a-symbolizer-that-cannot-read)
    # As llvm-symbolizer answers for a file that it cannot read.
    printf '#!/bin/sh\nwhile read -r address; do echo "{\\"Address\\":\\"$address\\",\\"Error\\":{\\"Message\\":\\"unreadable\\"}}"; done\n' \
        >"$work/symbolizer"
    chmod +x "$work/symbolizer"
    symbolizer=$work/symbolizer
    expect_refused "cannot read pellarno_recording.wasm: unreadable" "$pellarno" "$golden" "$@"
    ;;
two-files-of-one-name)
    record_lesson --run run "$pellarno" "$golden" "$@" "$root/slashprint/main.cpp" ||
        fail "record.js refused: $(cat "$work/err")"
    "$node" -e '
    const [lesson, root] = process.argv.slice(1);
    const files = JSON.parse(require("fs").readFileSync(lesson, "utf8")).files;
    const lines = name => require("fs").readFileSync(root + "/" + name, "utf8").replace(/\n$/, "").split("\n");
    for (const name of ["itemregister/main.cpp", "slashprint/main.cpp"]) {
      const file = files.find(shown => shown.name === name);
      if (!file || JSON.stringify(file.lines) !== JSON.stringify(lines(name))) {
        console.error("no " + name + " with its own lines among " + files.map(shown => shown.name).join(", "));
        process.exit(1);
      }
    }
    if (!files.some(shown => shown.name === "Item.cpp")) {
      console.error("Item.cpp, whose name no other file has, is not named by its base name");
      process.exit(1);
    }' "$work/lesson.json" "$root" || fail "the files of the lesson are not each its own"
    echo "both main.cpp files shown, each by its path"
    exit 0
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "record.js refused: $(cat "$work/err")"
