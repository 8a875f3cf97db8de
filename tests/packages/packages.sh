#!/bin/sh
# Checks the packages as a user and a distribution would take them:
#   the Debian packages for amd64 and arm64: their fields and files, lintian, hardening-check; the
#     amd64 one installed with dpkg in a throwaway copy of this machine (scratch_root.sh), run, its
#     manual pages found, and removed without a trace; the arm64 programs run under qemu-user;
#   both .tar.gz and the .zip unpacked and their programs run from there (the .zip's under Wine, the
#     arm64 ones under qemu-user), the .tar.gz's without a shared C++ runtime, needing no glibc newer
#     than 2.34, and showing UTF-8 on a UTF-8 terminal;
#   the .rpm packages for x86_64 and aarch64: their tags and files, rpmlint with Fedora's settings
#     (rpmlint.toml); each installed with rpm --root into an empty root, verified, run (x86_64 in a
#     chroot holding only the loader and the libraries it needs, aarch64 under qemu-user) and removed
#     without a trace, while the machine's own rpm database stays as it was;
#   the web .zip unpacked: the two pages, each one file, and the licence;
#   every member of every package owned by root;
#   every package built a second time from a second clone, in another folder, at another time, under
#     umask 077, in another time zone and locale, on a file system that lists folders in reverse order
#     (disorderfs), and compared byte for byte (diffoscope shows what differs).
# Run as root (it makes a mount namespace and mounts the second clone), after
#   cmake --workflow --preset release, release-arm64, deb, deb-arm64, rpm, rpm-arm64, windows and web,
#   from a checkout with nothing uncommitted.
# usage: tests/packages/packages.sh
. "$(dirname "$0")/common.sh"
# Each package, as a path below the checkout.
tgz=build/release/pellarno-$version-Linux-x86_64.tar.gz
tgz_arm64=build/release-arm64/pellarno-$version-Linux-aarch64.tar.gz
deb=build/deb/pellarno_${version}_amd64.deb
deb_arm64=build/deb-arm64/pellarno_${version}_arm64.deb
rpm=build/rpm/pellarno-$version-1.x86_64.rpm
rpm_arm64=build/rpm-arm64/pellarno-$version-1.aarch64.rpm
zip=build/windows/pellarno-$version-win64.zip
web_zip=build/web/pellarno-$version-web.zip
packages="$tgz $tgz_arm64 $deb $deb_arm64 $rpm $rpm_arm64 $zip $web_zip"
for package in $packages; do
    [ -f "$root/$package" ] || fail "$package is missing"
done

# The files below a folder, as sorted relative paths.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# The changes of every release, a line each, "VERSION YYYY-MM-DD CHANGE" with the change's words
# one blank apart, newest first: from CHANGELOG.md, from a Debian changelog, and from an .rpm's.
# Headings of kinds of change and an Unreleased section are no part of them.
changes_awk='
    function words(text) { gsub(/[ \t]+/, " ", text); sub(/^ /, "", text); sub(/ $/, "", text); return text }
    function day_of(date,    command, day) {
        command = "LC_ALL=C date -u -d \"" date "\" +%F"; command | getline day; close(command); return day }'
changes_in_changelog_md() {
    awk "$changes_awk"'
        function flush() { if (change != "") print version, day, words(change); change = "" }
        /^## \[[0-9.]+\] - [0-9-]+$/ { flush(); version = substr($2, 2, length($2) - 2); day = $4; next }
        /^## / { flush(); version = ""; next }
        version != "" && /^- / { flush(); change = substr($0, 3); next }
        version != "" && /^  +[^ ]/ && change != "" { change = change " " $0; next }
        { flush() }
        END { flush() }' "$root/CHANGELOG.md"
}
changes_in_debian_changelog() {
    awk "$changes_awk"'
        function keep() { if (change != "") changes[++n] = words(change); change = "" }
        /^pellarno \(/ { version = substr($2, 2, length($2) - 2); next }
        /^  \* / { keep(); change = substr($0, 5); next }
        /^    / { change = change " " $0; next }
        /^ -- / { keep(); signed = $0; sub(/^.*>  /, "", signed); day = day_of(signed)
                  for (i = 1; i <= n; i++) print version, day, changes[i]; n = 0; next }' "$1"
}
changes_in_rpm_changelog() {
    rpm -qp --changelog "$1" | awk "$changes_awk"'
        function keep() { if (change != "") print version, day, words(change); change = "" }
        /^\* / { keep(); day = day_of($3 " " $4 " " $5); version = $NF; sub(/-[0-9]+$/, "", version); next }
        /^- / { keep(); change = substr($0, 3); next }
        /^[^ ]/ { change = change " " $0; next }
        { keep() }
        END { keep() }'
}

# usage: expect_files DIR WHAT FILE...
expect_files() {
    dir=$1
    what=$2
    shift 2
    printf '%s\n' "$@" >"$work/want-files"
    files_in "$dir" | cmp -s "$work/want-files" - || fail "$what holds: $(files_in "$dir")"
}

# Runs the programs found in DIR/bin and checks their output. DIR is as the command in front of them
# sees it: within ROOT for chroot ROOT.
# usage: expect_programs_run DIR [EMULATOR...]   (Wine as the emulator: Windows programs)
expect_programs_run() {
    dir=$1
    shift
    case "${1-}" in
    *wine*)
        suffix=.exe
        with_crlf "$golden" >"$work/expected"
        ;;
    *)
        suffix=
        cp "$golden" "$work/expected"
        ;;
    esac
    "$@" "$dir/bin/pellarno$suffix" </dev/null >"$work/out" || fail "$dir/bin/pellarno$suffix failed"
    cmp "$work/expected" "$work/out" || fail "$dir/bin/pellarno$suffix does not write the transcript"
    "$@" "$dir/bin/slashprint$suffix" </dev/null >"$work/out" || fail "$dir/bin/slashprint$suffix failed"
    [ "$(cat "$work/out")" = 5/6/92 ] || fail "$dir/bin/slashprint$suffix wrote '$(cat "$work/out")'"
}

# Debian's hardening, as hardening-check reads it from each program in DIR/bin: PIE, read-only
# relocations and immediate binding everywhere, and the stack protector in pellarno. slashprint
# has no buffer on its stack for a protector to guard. Stripped, with no .comment or .note section.
# usage: expect_hardened DIR
expect_hardened() {
    for name in pellarno slashprint; do
        file=$1/bin/$name
        # Its disassembler knows no foreign processor and says so; the checks below read what it found.
        hardening-check "$file" >"$work/hardening" 2>"$work/hardening-errors" || true
        for feature in "Position Independent Executable" "Read-only relocations" "Immediate binding"; do
            grep -q "^ $feature: yes" "$work/hardening" || fail "$file: $(grep "$feature" "$work/hardening")"
        done
        if [ "$name" = pellarno ]; then
            grep -q "^ Stack protected: yes" "$work/hardening" || fail "$file: $(grep Stack "$work/hardening")"
        fi
        readelf -S "$file" >"$work/sections"
        grep -q '\.symtab' "$work/sections" && fail "$file is not stripped"
        grep -Eq '\] \.(comment|note) ' "$work/sections" && fail "$file keeps .comment or .note"
    done
    return 0
}

# A gzip file made with -n: no name and no time in its header.
expect_gzip_without_name_or_time() {
    gzip -t "$1" || fail "$1 is not gzip"
    [ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' ')" = 0000000000 ] || fail "$1 carries a name or a time"
}

# A Debian package's fields, files and documents, and what lintian says of it.
# usage: expect_debian_package DEB ARCH DIR   (DIR: where its files are unpacked)
expect_debian_package() {
    package=$1
    arch=$2
    dir=$3
    field() { dpkg-deb -f "$package" "$1"; }
    [ "$(field Package)" = pellarno ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
    [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), not $arch"
    # From dpkg-shlibdeps: the C library and the shared C++ runtime, by their plain names.
    field Depends | grep -Eqx 'libc6 \(>= [0-9.]+\), libgcc-s1 \(>= [0-9.]+\), libstdc\+\+6 \(>= [0-9.]+\)' ||
        fail "$arch Depends: $(field Depends)"
    field Maintainer | grep -Eqx '[^<>@]+ <[^<>@ ]+@[^<>@ ]+>' || fail "Maintainer: $(field Maintainer)"
    [ -n "$(field Section)" ] || fail "no Section"
    # A line, then a paragraph.
    [ "$(field Description | wc -l)" -ge 2 ] || fail "Description: $(field Description)"

    dpkg-deb -x "$package" "$dir"
    expect_files "$dir" "the $arch package" usr/bin/pellarno usr/bin/slashprint \
        usr/share/doc/pellarno/changelog.gz usr/share/doc/pellarno/copyright \
        usr/share/man/man1/pellarno.1.gz usr/share/man/man1/slashprint.1.gz
    expect_hardened "$dir/usr"
    for page in pellarno slashprint; do
        expect_gzip_without_name_or_time "$dir/usr/share/man/man1/$page.1.gz"
    done

    # The machine-readable copyright file names the licence and carries its text.
    doc=$dir/usr/share/doc/pellarno
    head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright is not in the machine-readable format"
    grep -qx 'License: Expat' "$doc/copyright" || fail "copyright names no licence"
    # The text is the last paragraph, each line indented by a space and an empty one written " .".
    awk '/^License: Expat$/ { text = ""; next } { sub(/^ /, ""); if ($0 == ".") $0 = ""; text = text $0 "\n" }
         END { printf "%s", text }' "$doc/copyright" >"$work/licence"
    sed -n '/^Permission/,$p' "$root/LICENSE" | cmp -s - "$work/licence" ||
        fail "copyright does not carry the text of LICENSE"
    # The changelog of a native package, for this version, and CHANGELOG.md's every release and
    # change, each dated by its release.
    expect_gzip_without_name_or_time "$doc/changelog.gz"
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "changelog: another version"
    changes_in_debian_changelog "$work/changelog" | cmp -s "$work/changes" - ||
        fail "the $arch package's changelog is not CHANGELOG.md's: $(changes_in_debian_changelog "$work/changelog")"

    # Errors and warnings: none. Informational tags are allowed; lintian -I lists them.
    lintian --fail-on error,warning "$package" 2>&1 | grep -v '^running with root privileges' >"$work/lintian" ||
        true
    [ ! -s "$work/lintian" ] || fail "lintian on the $arch package: $(cat "$work/lintian")"
}

cd "$root"
changes_in_changelog_md >"$work/changes"
[ -s "$work/changes" ] || fail "CHANGELOG.md names no change"

# The amd64 Debian package, then installed in a throwaway copy of this machine: the programs run from
# /usr/bin and man finds the pages. Removed: none of its files or folders stay. The machine itself is
# left as it was: its dpkg database, and a pellarno that may be installed on it.
expect_debian_package "$deb" amd64 "$work/deb"
machine_state() {
    dpkg-query -W -f='${Package} ${Version} ${Status}\n' pellarno 2>&1 || true
    cksum /var/lib/dpkg/status
}
machine_state >"$work/machine-before"
mkdir "$work/scratch-root"
sh "$root/tests/packages/scratch_root.sh" "$work/scratch-root" '
    set -eu
    deb=$1
    golden=$2
    fail() { echo "FAIL: $*" >&2; exit 1; }
    dpkg -i "$deb" >/dev/null
    /usr/bin/pellarno </dev/null | cmp - "$golden" || fail "the installed pellarno does not write the transcript"
    [ "$(/usr/bin/slashprint)" = 5/6/92 ] || fail "the installed slashprint does not write 5/6/92"
    for page in pellarno slashprint; do
        [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page" 2>&1)"
    done
    dpkg -L pellarno >/tmp/installed
    dpkg -r pellarno >/dev/null
    while read -r path; do
        if [ -f "$path" ]; then fail "$path is still there after dpkg -r"; fi
    done </tmp/installed
    [ ! -e /usr/share/doc/pellarno ] || fail "/usr/share/doc/pellarno is still there after dpkg -r"
' "$deb" "$golden" || fail "the amd64 package, installed in a copy of this machine, did not pass"
machine_state | cmp -s "$work/machine-before" - || fail "the machine's dpkg state changed: $(machine_state)"
echo "amd64 Debian package: fields, files, lintian, hardening; installed, run, manual pages found, removed"

# The arm64 Debian package: the same checks, and its programs run under qemu-user.
expect_debian_package "$deb_arm64" arm64 "$work/deb-arm64"
expect_programs_run "$work/deb-arm64/usr" qemu-aarch64
echo "arm64 Debian package: fields, files, lintian, hardening; programs run under qemu"

# The glibc symbol versions that a program needs: GLIBC_2.34 at the newest, and none of glibc's ABI
# tags (GLIBC_ABI_DT_RELR, 2.36) or private symbols. That is the floor the .tar.gz promises.
# usage: expect_glibc_floor PROGRAM
expect_glibc_floor() {
    readelf -V --wide "$1" | sed -n 's/.* Name: \(GLIBC_[^ ]*\) .*/\1/p' | sort -u >"$work/versions"
    [ -s "$work/versions" ] || fail "$1 needs no glibc symbol version at all"
    while read -r version_needed; do
        case $version_needed in
        GLIBC_[0-9]*) ;;
        *) fail "$1 needs $version_needed" ;;
        esac
        newest=$(printf '%s\n' "$version_needed" GLIBC_2.34 | sort -V | tail -n 1)
        [ "$newest" = GLIBC_2.34 ] || fail "$1 needs $version_needed, newer than GLIBC_2.34"
    done <"$work/versions"
}

# A .tar.gz: the programs, the pages and the licence, run from where it was unpacked. The programs
# need only the C library, the loader and libgcc_s, no newer glibc than 2.34, and show UTF-8 on a
# UTF-8 terminal.
# usage: expect_standalone_tarball TGZ [EMULATOR]
expect_standalone_tarball() {
    package=$1
    shift
    tarball=$(basename "$package" .tar.gz)
    mkdir "$work/$tarball"
    tar -xzf "$package" -C "$work/$tarball"
    dir=$work/$tarball/$tarball
    expect_files "$dir" "$tarball.tar.gz" bin/pellarno bin/slashprint share/doc/pellarno/LICENSE \
        share/man/man1/pellarno.1.gz share/man/man1/slashprint.1.gz
    cmp -s LICENSE "$dir/share/doc/pellarno/LICENSE" || fail "$tarball.tar.gz holds another LICENSE"
    expect_hardened "$dir"
    for program in pellarno slashprint; do
        for library in $(needed "$dir/bin/$program"); do
            case $library in
            libc.so.6 | libgcc_s.so.1 | ld-linux-*.so.*) ;;
            *) fail "$program from $tarball.tar.gz needs $library" ;;
            esac
        done
        expect_glibc_floor "$dir/bin/$program"
    done
    expect_programs_run "$dir" "$@"
    iconv -f WINDOWS-1252 -t UTF-8 "$golden" | with_crlf >"$work/expected"
    on_terminal LANG=C.UTF-8 "$@" "$dir/bin/pellarno" </dev/null >"$work/out" 2>"$work/err"
    expect_output $?
}

expect_standalone_tarball "$tgz"
echo ".tar.gz for x86-64: files, hardening, glibc 2.34, no shared C++ runtime, programs run where unpacked"
expect_standalone_tarball "$tgz_arm64" qemu-aarch64
echo ".tar.gz for arm64: the same, its programs run under qemu"

# An .rpm as the Red Hat family takes it: its tags, its files, what rpmlint says of it with Fedora's
# settings; then installed into an empty root, verified, run, and removed without a trace.
# usage: expect_rpm_package RPM ARCH [EMULATOR]   (no emulator: the programs run in a chroot)
expect_rpm_package() {
    package=$1
    arch=$2
    shift 2
    tag() { rpm -qp --qf "%{$1}" "$package"; }
    [ "$(tag NAME)-$(tag VERSION)-$(tag RELEASE)" = "pellarno-$version-1" ] ||
        fail "$arch .rpm: $(tag NAME)-$(tag VERSION)-$(tag RELEASE), not pellarno-$version-1"
    [ "$(tag ARCH)" = "$arch" ] || fail "Architecture: $(tag ARCH), not $arch"
    [ "$(tag LICENSE)" = MIT ] || fail "License: $(tag LICENSE)"
    [ "$(tag PREFIXES)" = "(none)" ] || fail "the $arch .rpm is relocatable: $(tag PREFIXES)"
    tag PACKAGER | grep -Eqx '[^<>@]+ <[^<>@ ]+@[^<>@ ]+>' || fail "Packager: $(tag PACKAGER)"
    # The build machine's name would differ from one build to the next; both builds of the check run
    # on this one, so the tag is read rather than compared.
    [ "$(tag BUILDHOST)" = reproducible ] || fail "Build Host: $(tag BUILDHOST), not the fixed name"
    tag SUMMARY | grep -q '^[A-Z]' || fail "Summary: $(tag SUMMARY)"
    tag DESCRIPTION | head -n 1 | grep -q '^pellarno builds ' || fail "Description: $(tag DESCRIPTION)"
    # Built at the last commit's time, and with CHANGELOG.md's every release and change as its
    # changelog, each entry dated by its release and signed by the packager.
    built=$(git -C "$root" log -1 --format=%ct)
    [ "$(tag BUILDTIME)" = "$built" ] || fail "Build Date: $(tag BUILDTIME), not the last commit's $built"
    changes_in_rpm_changelog "$package" | cmp -s "$work/changes" - ||
        fail "the $arch .rpm's changelog is not CHANGELOG.md's: $(changes_in_rpm_changelog "$package")"
    rpm -qp --changelog "$package" | head -n 1 | grep -qF " $(tag PACKAGER) - $version-1" ||
        fail "changelog: $(rpm -qp --changelog "$package" | head -n 1)"
    # Requires, from rpm's own generator: the loader, libc and libgcc_s, and the rpm features it uses.
    allowed='^(ld-linux-[a-z0-9-]+\.so\.[0-9]+|libc\.so\.6|libgcc_s\.so\.1)\(|^rtld\(GNU_HASH\)$|^rpmlib\('
    rpm -qpR "$package" | grep -Ev "$allowed" >"$work/requires" || true
    [ ! -s "$work/requires" ] || fail "the $arch .rpm requires: $(cat "$work/requires")"
    # Its files, none of the system's folders among them; the pages as documentation, the licence as
    # %license.
    printf '%s\n' /usr/bin/pellarno /usr/bin/slashprint /usr/share/licenses/pellarno \
        /usr/share/licenses/pellarno/LICENSE /usr/share/man/man1/pellarno.1.gz /usr/share/man/man1/slashprint.1.gz \
        >"$work/want-rpm-files"
    rpm -qpl "$package" | cmp -s "$work/want-rpm-files" - || fail "the $arch .rpm holds: $(rpm -qpl "$package")"
    printf '%s\n' /usr/share/man/man1/pellarno.1.gz /usr/share/man/man1/slashprint.1.gz >"$work/want-docs"
    rpm -qpd "$package" | cmp -s "$work/want-docs" - || fail "documentation: $(rpm -qpd "$package")"
    [ "$(rpm -qpL "$package")" = /usr/share/licenses/pellarno/LICENSE ] || fail "%license: $(rpm -qpL "$package")"
    rpmlint -c "$root/tests/packages/rpmlint.toml" "$package" >"$work/rpmlint" 2>&1 || true
    grep -q ' 0 errors, 0 warnings' "$work/rpmlint" || fail "rpmlint on the $arch .rpm: $(cat "$work/rpmlint")"

    # Into an empty root of its own, so that the machine's rpm database is not touched.
    rpm_root=$work/rpm-root-$arch
    mkdir "$rpm_root"
    in_root() { rpm --root "$rpm_root" --dbpath /var/lib/rpm "$@"; }
    in_root --initdb
    # --force-debian: Debian's rpm would otherwise advise alien on every install and removal.
    in_root -i --force-debian --nodeps --ignorearch "$package" || fail "rpm -i of the $arch .rpm failed"
    while read -r path; do
        [ -e "$rpm_root$path" ] || fail "$path is not there after rpm -i"
    done <"$work/want-rpm-files"
    cmp -s LICENSE "$rpm_root/usr/share/licenses/pellarno/LICENSE" || fail "the $arch .rpm holds another LICENSE"
    in_root -V --nodeps pellarno >"$work/verified" 2>&1 || fail "rpm -V: $(cat "$work/verified")"
    [ ! -s "$work/verified" ] || fail "rpm -V: $(cat "$work/verified")"
    expect_hardened "$rpm_root/usr"
    for page in pellarno slashprint; do
        expect_gzip_without_name_or_time "$rpm_root/usr/share/man/man1/$page.1.gz"
    done
    if [ $# -eq 0 ]; then
        for program in pellarno slashprint; do
            copy_runtime "$rpm_root/usr/bin/$program" "$rpm_root"
        done
        expect_programs_run /usr chroot "$rpm_root"
    else
        expect_programs_run "$rpm_root/usr" "$@"
    fi
    in_root -e --force-debian --nodeps pellarno || fail "rpm -e of the $arch .rpm failed"
    while read -r path; do
        [ ! -e "$rpm_root$path" ] || fail "$path is still there after rpm -e"
    done <"$work/want-rpm-files"
}

# The machine's own rpm database, which the checks must leave as it is.
rpm_database() { find /var/lib/rpm -type f -exec cksum {} + 2>/dev/null | sort || true; }
rpm_database >"$work/rpm-database-before"
expect_rpm_package "$rpm" x86_64
echo "x86_64 .rpm: tags, files, rpmlint; installed in an empty root, verified, run in a chroot, removed"
expect_rpm_package "$rpm_arm64" aarch64 qemu-aarch64
echo "aarch64 .rpm: tags, files, rpmlint; installed in an empty root, verified, run under qemu, removed"
rpm_database | cmp -s "$work/rpm-database-before" - || fail "the machine's rpm database changed"

# The .zip: the two Windows programs and the licence, the programs run under Wine where unpacked.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$root/$zip")
zip_dir=$work/zip/pellarno-$version-win64
expect_files "$zip_dir" "the .zip" LICENSE bin/pellarno.exe bin/pellarno.html bin/slashprint.exe bin/slashprint.html
cmp -s LICENSE "$zip_dir/LICENSE" || fail "the .zip holds another LICENSE"
for page in pellarno slashprint; do
    grep -q "<title>$(echo "$page" | tr a-z A-Z)(1)</title>" "$zip_dir/bin/$page.html" ||
        fail "bin/$page.html in the .zip is not the manual page $page(1)"
done
expect_programs_run "$zip_dir" "$root/cmake/wine-run.sh"
echo ".zip: files, manual pages as HTML, programs run under Wine where unpacked"

# The web .zip: the two pages, which hold their programs, and the licence. The page tests of the web
# build open the pages themselves.
mkdir "$work/web-zip"
(cd "$work/web-zip" && cmake -E tar xf "$root/$web_zip")
web_dir=$work/web-zip/pellarno-$version-web
expect_files "$web_dir" "the web .zip" LICENSE pellarno.html slashprint.html
cmp -s LICENSE "$web_dir/LICENSE" || fail "the web .zip holds another LICENSE"
for page in itemregister/pellarno slashprint/slashprint; do
    cmp -s "build/web/$page.html" "$web_dir/${page#*/}.html" || fail "the web .zip holds another ${page#*/}.html"
done
echo "web .zip: the two pages, as the web build tested them, and the licence"

# Every member of every package is root's, uid and gid 0, whoever built it: a builder who is not root
# would own the members of an archive that was written as its files stand.
# usage: expect_owned_by_root PACKAGE
expect_owned_by_root() {
    case $1 in
    *.deb) dpkg-deb --fsys-tarfile "$1" | tar -tv --numeric-owner | awk '$2 != "0/0"' >"$work/owners" ;;
    *.rpm) rpm -qp --qf '[%{FILEUSERNAME}:%{FILEGROUPNAME}\n]' "$1" | awk '$0 != "root:root"' >"$work/owners" ;;
    *.tar.gz)
        { tar -tvzf "$1" --numeric-owner | awk '$2 != "0/0"'; tar -tvzf "$1" | awk '$2 != "root/root"'; } >"$work/owners"
        ;;
    *.zip)
        # A member's owner is in its Unix extra field (0x7875), which zipinfo shows as bytes: version 1,
        # then the uid and the gid, each in 4 bytes. Each member has one.
        zipinfo -v "$1" | awk '/ID 0x7875/ { getline; if ($0 != "    01 04 00 00 00 00 04 00 00 00 00.") print }' \
            >"$work/owners"
        [ "$(zipinfo -v "$1" | grep -c 'ID 0x7875')" -eq "$(zipinfo -1 "$1" | wc -l)" ] ||
            fail "$1: a member has no owner of its own"
        ;;
    esac
    [ ! -s "$work/owners" ] || fail "$1 holds members that are not root's: $(cat "$work/owners")"
}
for package in $packages; do
    expect_owned_by_root "$package"
done
echo "every member of every package is root's"

# Reproducible: the same commit, built again with everything around it changed, gives the same bytes.
[ -z "$(git status --porcelain)" ] ||
    fail "the checkout has changes that are not committed, which a second clone would not have"
git clone --quiet --no-local "$root" "$work/clone"
mkdir "$work/reversed"
disorderfs --quiet --reverse-dirents=yes "$work/clone" "$work/reversed" ||
    fail "disorderfs cannot mount the second clone (is /dev/fuse there?)"
trap 'fusermount -u "$work/reversed"; cleanup' EXIT
(
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
    cd "$work/reversed"
    for preset in release release-arm64 deb deb-arm64 rpm rpm-arm64 windows web; do
        { cmake --preset $preset && cmake --build --preset $preset && cpack --preset $preset; } \
            >"$work/rebuild-$preset.log" 2>&1 || fail "the second build of $preset failed: $(tail -n 20 "$work/rebuild-$preset.log")"
    done
)
for package in $packages; do
    if ! cmp -s "$package" "$work/clone/$package"; then
        if command -v diffoscope >/dev/null; then diffoscope "$package" "$work/clone/$package" || true; fi
        fail "$package differs when built again"
    fi
done
echo "every package built again from a second clone: the same bytes"
