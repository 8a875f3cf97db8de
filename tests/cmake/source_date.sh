#!/bin/sh
# What dates the build (cmake/source-date.cmake), in each kind of source folder: a Git work tree of
# its own is dated by its last commit; an export unpacked inside another repository, and a folder
# outside Git, by the newest release's day; a tree that git refuses to read too, after a warning that
# says why; SOURCE_DATE_EPOCH over all of them.
# usage: source_date.sh CMAKE MODULE
set -u
cmake=$1
module=$2

program=source-date
. "$(dirname "$0")/../cli_common.sh"

# The day of the release that the module falls back on, and the time of the commits made here.
release_epoch=1766361600
commit_epoch=1767225600

# Configures the module for the source folder SOURCE, with the environment's NAME=VALUE words
# before it, and checks the time it dates the build by and what it says.
# usage: expect_dated SOURCE EPOCH PATTERN [NAME=VALUE...]   (PATTERN: a grep -E of its output)
expect_dated() {
    source=$1
    epoch=$2
    pattern=$3
    shift 3
    shown=$(TZ=UTC0 date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC')
    env -u SOURCE_DATE_EPOCH "$@" "$cmake" -DPROJECT_SOURCE_DIR="$source" -DPELLARNO_RELEASE_EPOCH=$release_epoch \
        -P "$module" >"$work/said" 2>&1 || fail "the module failed for $source: $(cat "$work/said")"
    grep -q -- "-- Dating the build $shown (" "$work/said" || fail "$source: not dated $shown: $(cat "$work/said")"
    grep -Eq -- "$pattern" "$work/said" || fail "$source: '$pattern' not said: $(cat "$work/said")"
}

# A repository with one commit, in a folder whose name has a blank and Danish letters.
# usage: repository FOLDER
repository() {
    mkdir -p "$1"
    git -C "$1" init --quiet
    touch "$1/CHANGELOG.md"
    git -C "$1" add CHANGELOG.md
    GIT_AUTHOR_DATE=@$commit_epoch GIT_COMMITTER_DATE=@$commit_epoch git -C "$1" -c user.name=t -c user.email=t@t \
        commit --quiet -m first
}

own="$work/own tree æøå"
repository "$own"
expect_dated "$own" $commit_epoch '\(the last commit\)$'

# An export, unpacked in a folder of another repository, which git does not track.
outer="$work/outer repository"
repository "$outer"
mkdir "$outer/pellarno-1.0.0"
expect_dated "$outer/pellarno-1.0.0" $release_epoch "not the top of a Git work tree of its own, but lies in .*outer repository: the newest release's day\)$"

mkdir "$work/no repository"
expect_dated "$work/no repository" $release_epoch "\(not a Git work tree: the newest release's day\)$" GIT_CEILING_DIRECTORIES="$work"

# git that refuses the tree as it does one that another user owns.
cat >"$work/git" <<'GIT'
#!/bin/sh
echo "fatal: detected dubious ownership in repository at '$PWD'" >&2
exit 128
GIT
chmod +x "$work/git"
expect_dated "$own" $release_epoch "safe.directory" PATH="$work:$PATH"
grep -q "CMake Warning" "$work/said" || fail "a tree that git refuses is no warning: $(cat "$work/said")"
grep -q "(git cannot read the tree: the newest release's day)" "$work/said" || fail "$(cat "$work/said")"

expect_dated "$own" 1234567890 '\(SOURCE_DATE_EPOCH\)$' SOURCE_DATE_EPOCH=1234567890
echo "dated by the last commit in a tree of its own, by the newest release elsewhere, and said why"
