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

# Copies into ROOT what PROGRAM needs to start there: the loader it asks for and every library that it
# names, each where this machine's loader finds it, so that chroot ROOT can run it and nothing more.
# usage: copy_runtime PROGRAM ROOT
copy_runtime() {
    interpreter=$(readelf -l "$1" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]$/\1/p')
    [ -n "$interpreter" ] || fail "$1 names no loader"
    mkdir -p "$2$(dirname "$interpreter")"
    cp -L "$interpreter" "$2$interpreter"
    for library in $(needed "$1"); do
        # The loader may name itself; it is in place already.
        [ "$library" = "$(basename "$interpreter")" ] && continue
        path=$(ldd "$1" | sed -n "s|^[[:space:]]*$library => \(/[^ ]*\) .*|\1|p")
        [ -n "$path" ] || fail "$1: this machine's loader finds no $library"
        mkdir -p "$2$(dirname "$path")"
        cp -L "$path" "$2$path"
    done
}
