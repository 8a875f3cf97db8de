#!/bin/sh
# Runs the standalone programs of the .tar.gz on the least system they claim: a root that holds only
# them, the loader and the shared libraries that readelf -d names, copied from this machine, entered
# with chroot(8). There are no converter modules, no locales and no /dev in it, as in a minimal
# container. A pipe gets the golden bytes, slashprint writes 5/6/92, and a pseudo-terminal shows the
# transcript as UTF-8 with LANG=C.UTF-8, with LANG=da_DK.UTF-8 and with LANG unset, though the root
# has no locale installed. The root is a scratch folder, removed at the end.
# Run as root, after cmake --workflow --preset release.
# usage: tests/packages/least_system.sh
. "$(dirname "$0")/common.sh"
tgz=$root/build/release/pellarno-$version-Linux-x86_64.tar.gz
[ -f "$tgz" ] || fail "$tgz is missing"

mkdir "$work/unpacked"
tar -xzf "$tgz" -C "$work/unpacked"
bin=$work/unpacked/pellarno-$version-Linux-x86_64/bin

# The least system: the programs in /, the loader where they ask for it, and every library that one of
# them names where this machine's loader finds it.
least=$work/least
mkdir "$least"
for name in pellarno slashprint; do
    cp "$bin/$name" "$least/$name"
    copy_runtime "$bin/$name" "$least"
done
echo "the least system holds: $(cd "$least" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"

# A pipe gets the Windows-1252 bytes, exactly.
chroot "$least" /pellarno </dev/null | cmp - "$golden" || fail "pellarno in the least system: not the golden bytes"
[ "$(chroot "$least" /slashprint </dev/null)" = 5/6/92 ] || fail "slashprint in the least system"

# A terminal gets UTF-8, whatever the locale names, with nothing installed to convert or to load.
iconv -f WINDOWS-1252 -t UTF-8 "$golden" | with_crlf >"$work/expected"
for locale in LANG=C.UTF-8 LANG=da_DK.UTF-8 -; do
    on_terminal "$locale" chroot "$least" /pellarno </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
done
echo "least system: a pipe gets the golden bytes, slashprint writes 5/6/92, a terminal UTF-8"
