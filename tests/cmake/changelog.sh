#!/bin/sh
# The packages' changelogs as cmake/changelog.cmake writes them from a CHANGELOG.md: every release
# and change, the Unreleased section left out, each change whole whatever characters it holds, a %
# in the .rpm's as written when rpm reads it; and configuring refused for a day that is no day, a
# newest release that is not the version, and a line that no package's changelog could hold.
# usage: changelog.sh CMAKE MODULE
set -u
cmake=$1
module=$2

program=changelog
. "$(dirname "$0")/../cli_common.sh"

cat >"$work/driver.cmake" <<'EOF'
cmake_minimum_required(VERSION 3.25)
set(PELLARNO_CONTACT "pellarno maintainers <pellarno@example.org>")
set(PELLARNO_RPM_RELEASE 1)
# Variables named as the formats are, which change nothing where strings are compared as strings.
set(deb rpm)
set(rpm deb)
include("${MODULE}")
pellarno_write_changelog(deb "${PROJECT_SOURCE_DIR}/changelog.deb")
pellarno_write_changelog(rpm "${PROJECT_SOURCE_DIR}/changelog.rpm")
message(STATUS "newest release at ${PELLARNO_RELEASE_EPOCH}")
EOF

# Configures the module on the CHANGELOG.md in $work/tree, for the project version VERSION.
# usage: configure VERSION
configure() {
    "$cmake" -DMODULE="$module" -DPROJECT_SOURCE_DIR="$work/tree" -DPROJECT_VERSION="$1" -P "$work/driver.cmake" \
        >"$work/said" 2>&1
}

mkdir "$work/tree"
cat >"$work/tree/CHANGELOG.md" <<'EOF'
# Changelog

Words on the file, which no package takes.

## [Unreleased]

- Not released yet.

## [1.1.0] - 2028-02-29

### Changed

- Installs to %{_bindir} as ever; 100% the same [as before],
  over two lines; with a backslash at the end \
- The change after it, which stands on its own, and is long enough to need folding in the Debian
  package's changelog.

## [1.0.0] - 2026-12-01

### Added

- First release.
EOF
configure 1.1.0 || fail "a good changelog refused: $(cat "$work/said")"
grep -q -- "-- newest release at 1835395200$" "$work/said" || fail "the newest release's day: $(cat "$work/said")"

cat >"$work/want.deb" <<'EOF'
pellarno (1.1.0) unstable; urgency=medium

  * Installs to %{_bindir} as ever; 100% the same [as before], over two
    lines; with a backslash at the end \
  * The change after it, which stands on its own, and is long enough to
    need folding in the Debian package's changelog.

 -- pellarno maintainers <pellarno@example.org>  Tue, 29 Feb 2028 00:00:00 +0000

pellarno (1.0.0) unstable; urgency=medium

  * First release.

 -- pellarno maintainers <pellarno@example.org>  Tue, 01 Dec 2026 00:00:00 +0000
EOF
cmp -s "$work/want.deb" "$work/tree/changelog.deb" || fail "the Debian changelog: $(cat "$work/tree/changelog.deb")"

# What rpm itself reads from the %changelog of a spec: the changes as CHANGELOG.md writes them.
command -v rpm >/dev/null || fail "rpm is needed here: install Debian's rpm"
{
    printf '%s\n' "Name: t" "Version: 1" "Release: 1" "Summary: t" "License: MIT" "%description" "t" "%changelog"
    cat "$work/tree/changelog.rpm"
} >"$work/t.spec"
cat >"$work/want.rpm" <<'EOF'
* Tue Feb 29 2028 pellarno maintainers <pellarno@example.org> - 1.1.0-1
- Installs to %{_bindir} as ever; 100% the same [as before], over two lines; with a backslash at the end \
- The change after it, which stands on its own, and is long enough to need folding in the Debian package's changelog.

* Tue Dec 01 2026 pellarno maintainers <pellarno@example.org> - 1.0.0-1
- First release.

EOF
# rpm prints each day as its midnight UTC falls in the local zone, so it is asked in UTC, as a package
# changelog's days are meant.
TZ=UTC rpm -q --changelog --specfile "$work/t.spec" >"$work/rpm-read" 2>&1 || fail "rpm cannot read the %changelog: $(cat "$work/rpm-read")"
cmp -s "$work/want.rpm" "$work/rpm-read" || fail "rpm reads the %changelog as: $(cat "$work/rpm-read")"

configure 1.0.0 && fail "a newest release that is not the project's version was taken"
grep -q "newest release is 1.1.0, but the project's version" "$work/said" || fail "$(cat "$work/said")"

# Refused, each: a changelog with one line of a good one in another form. CMake folds its messages,
# so what it said is read with its lines joined.
# usage: expect_refused LINE INSTEAD MESSAGE
expect_refused() {
    awk -v line="$1" -v instead="$2" '$0 == line { $0 = instead } { print }' "$work/good.md" >"$work/tree/CHANGELOG.md"
    configure 1.1.0 && fail "CHANGELOG.md with '$2' was taken"
    tr -s ' \n' '  ' <"$work/said" | grep -qF "$3" || fail "'$2' refused, but not for what it is: $(cat "$work/said")"
}
cat >"$work/good.md" <<'EOF'
## [1.1.0] - 2028-02-29

- A change.

## [1.0.0] - 2026-12-01

- First release.
EOF
expect_refused '## [1.0.0] - 2026-12-01' '## [1.0.0] - 2026-13-45' "dated 2026-13-45, which is no day"
expect_refused '## [1.0.0] - 2026-12-01' '## [1.0.0] - 2027-02-29' "dated 2027-02-29, which is no day"
expect_refused '## [1.0.0] - 2026-12-01' '## [1.0.0]' 'is not "## [VERSION] - YYYY-MM-DD"'
expect_refused '- First release.' 'Words that no package keeps.' "in the release 1.0.0 is no change"
echo "the changelogs hold every change as written, and a changelog that cannot be held is refused"
