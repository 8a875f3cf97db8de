#!/bin/sh
# Checks the packages as a user would use them: the Debian package's fields and files, then the package
# installed with dpkg, run, its manual page found, and removed; the .tar.gz and the .zip unpacked and
# their programs run from there (the .zip's under Wine).
# Run as root (it installs and removes the Debian package), after
#   cmake --workflow --preset release && cmake --workflow --preset windows
# usage: tests/packages.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
golden=$root/tests/golden/pellarno.out

program=pellarno
. "$root/tests/cli_common.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release/CMakeCache.txt")
[ -n "$version" ] || fail "no release build in build/release"
deb=$root/build/release/pellarno_${version}_amd64.deb
tgz=$root/build/release/pellarno-$version-Linux.tar.gz
zip=$root/build/windows/pellarno-$version-win64.zip
for package in "$deb" "$tgz" "$zip"; do
    [ -f "$package" ] || fail "$package is missing"
done

# The files below a folder, as sorted relative paths.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# Runs the programs found in DIR/bin and checks their output.
# usage: expect_programs_run DIR [EMULATOR]
expect_programs_run() {
    dir=$1
    shift
    if [ $# -gt 0 ]; then
        suffix=.exe
        with_crlf "$golden" >"$work/expected"
    else
        suffix=
        cp "$golden" "$work/expected"
    fi
    "$@" "$dir/bin/pellarno$suffix" </dev/null >"$work/out" || fail "$dir/bin/pellarno$suffix failed"
    cmp "$work/expected" "$work/out" || fail "$dir/bin/pellarno$suffix does not write the transcript"
    "$@" "$dir/bin/slashprint$suffix" </dev/null >"$work/out" || fail "$dir/bin/slashprint$suffix failed"
    [ "$(cat "$work/out")" = 5/6/92 ] || fail "$dir/bin/slashprint$suffix wrote '$(cat "$work/out")'"
}

# The Debian package's fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pellarno ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
# Worked out from the programs: the C library alone, since the C++ runtime is linked in.
field Depends | grep -Eqx 'libc6 \(>= [0-9.]+\)' || fail "Depends: $(field Depends)"
field Maintainer | grep -Eqx '[^<>@]+ <[^<>@ ]+@[^<>@ ]+>' || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
# A line, then a paragraph.
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description: $(field Description)"

# Its files: the programs, stripped, and the manual pages, compressed.
dpkg-deb -x "$deb" "$work/deb"
printf '%s\n' usr/bin/pellarno usr/bin/slashprint usr/share/man/man1/pellarno.1.gz \
    usr/share/man/man1/slashprint.1.gz >"$work/want-files"
files_in "$work/deb" | cmp -s "$work/want-files" - || fail "the Debian package holds: $(files_in "$work/deb")"
for program in pellarno slashprint; do
    readelf -S "$work/deb/usr/bin/$program" | grep -q '\.symtab' && fail "$program is not stripped"
    gzip -t "$work/deb/usr/share/man/man1/$program.1.gz" || fail "$program.1.gz is not gzip"
done

# Installed: the programs run from /usr/bin and man finds the pages. Removed: none of its files stay.
dpkg -i "$deb" >/dev/null
expect_programs_run /usr
for page in pellarno slashprint; do
    [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page" 2>&1)"
done
dpkg -L pellarno >"$work/installed"
dpkg -r pellarno >/dev/null
while read -r path; do
    if [ -f "$path" ]; then fail "$path is still there after dpkg -r"; fi
done <"$work/installed"
echo "Debian package: fields, files, installed, run, manual pages found, removed"

# The .tar.gz: the same programs and pages, run from where it was unpacked.
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"
tgz_dir=$work/tgz/pellarno-$version-Linux
printf '%s\n' bin/pellarno bin/slashprint share/man/man1/pellarno.1.gz share/man/man1/slashprint.1.gz \
    >"$work/want-files"
files_in "$tgz_dir" | cmp -s "$work/want-files" - || fail "the .tar.gz holds: $(files_in "$tgz_dir")"
expect_programs_run "$tgz_dir"
echo ".tar.gz: files, programs run where unpacked"

# The .zip: the two Windows programs, run under Wine from where it was unpacked.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
zip_dir=$work/zip/pellarno-$version-win64
printf '%s\n' bin/pellarno.exe bin/slashprint.exe >"$work/want-files"
files_in "$zip_dir" | cmp -s "$work/want-files" - || fail "the .zip holds: $(files_in "$zip_dir")"
expect_programs_run "$zip_dir" "$root/cmake/wine-run.sh"
echo ".zip: files, programs run under Wine where unpacked"
