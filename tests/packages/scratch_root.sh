#!/bin/sh
# Runs a script as root in a throwaway copy of this machine: a mount namespace of its own, whose root
# is an overlay of the machine's root file system with a scratch layer on a tmpfs. Whatever the script
# writes (a package installed, the dpkg database, the manual page index) goes to that layer, which
# ends with the namespace: nothing that the script does outlives it, and nothing on the machine is
# changed, a pellarno installed there included.
# usage: scratch_root.sh FOLDER SCRIPT [FILE...]
#   FOLDER  an empty folder to mount the scratch layer on; it is empty again afterwards
#   SCRIPT  shell commands, run with sh in the copy, with the copies of the FILEs as arguments
#   FILE    copied into the copy's /tmp
set -eu
if [ "${SCRATCH_ROOT_INSIDE-}" != yes ]; then
    SCRATCH_ROOT_INSIDE=yes exec unshare --mount --propagation private sh "$0" "$@"
fi
folder=$1
script=$2
shift 2

mount -t tmpfs scratch-root "$folder"
mkdir "$folder/upper" "$folder/work" "$folder/root"
mount -t overlay scratch-root -o "lowerdir=/,upperdir=$folder/upper,workdir=$folder/work" "$folder/root"
for system in dev proc sys; do
    mount --rbind "/$system" "$folder/root/$system"
done
given=$(mktemp -d -p "$folder/root/tmp")
for file in "$@"; do
    cp "$file" "$given/"
    set -- "$@" "${given#"$folder/root"}/$(basename "$file")"
    shift
done
exec chroot "$folder/root" sh -c "$script" sh "$@"
