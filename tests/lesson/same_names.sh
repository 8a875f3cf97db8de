#!/bin/sh
# The lesson's recording knows a file by its path in the tree: given two sources of one base name,
# pellarno's main.cpp and slashprint's, it shows both, each with its own lines and named by its path.
# usage: same_names.sh NODE RECORD.js SYMBOLIZER ROOT PELLARNO-RECORDING GOLDEN SOURCE...
set -u
node=$1
record=$2
symbolizer=$3
root=$4
pellarno=$5
golden=$6
shift 6

program=record.js
. "$(dirname "$0")/../cli_common.sh"

"$node" "$record" --symbolizer "$symbolizer" --root "$root" --through "$root/console" --output "$work/lesson.json" \
    --run run "$pellarno" "$golden" "$@" "$root/slashprint/main.cpp" >"$work/out" 2>"$work/err" ||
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
