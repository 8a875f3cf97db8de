#!/bin/sh
# Checks a manual page: groff finds nothing to warn about, and whatis can read its NAME line.
# usage: man_check.sh PAGE NAME
set -u
page=$1
name=$2

warnings=$(groff -man -ww -z "$page" 2>&1) || { echo "FAIL: groff failed on $page: $warnings" >&2; exit 1; }
[ -z "$warnings" ] || { echo "FAIL: groff warns about $page: $warnings" >&2; exit 1; }

# lexgrog reads NAME as whatis and apropos do: "NAME - what it does".
summary=$(lexgrog "$page") || { echo "FAIL: lexgrog cannot read the NAME line of $page" >&2; exit 1; }
case $summary in
"$page: \"$name - "?*\") echo "$summary" ;;
*)
    echo "FAIL: NAME line read as $summary" >&2
    exit 1
    ;;
esac
