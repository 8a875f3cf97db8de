#!/bin/sh
# Checks that a Windows program imports only DLLs that every Windows machine has, so it runs where no
# MinGW runtime is installed.
# usage: windows_imports.sh OBJDUMP PROGRAM.exe
set -u
objdump=$1
program=$2

dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p') || exit 1
[ -n "$dlls" ] || { echo "FAIL: no import table read from $program" >&2; exit 1; }
status=0
for dll in $dlls; do
    case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll) ;;
    *)
        echo "FAIL: $program imports $dll, which is not part of Windows" >&2
        status=1
        ;;
    esac
done
exit $status
