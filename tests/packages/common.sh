# Shared by the checks that need root, which source it: the checkout, the golden transcript, the
# helpers of the program tests, and the project's version, read from the release build.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
golden=$root/tests/golden/pellarno.out

program=pellarno
. "$root/tests/cli_common.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release/CMakeCache.txt")
[ -n "$version" ] || fail "no release build in build/release"

# The shared libraries that a program names (readelf -d), a line each.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]$/\1/p'; }
