#!/usr/bin/env bash
# Make EXE from its dialog, then the launcher it wrote started as a user would, from another
# directory: veltra runs the script beside it unattended with the arguments given. Runs under
# tests/system/with-desktop.
#
#   make_exe_test.sh MAKE_EXE_CLIENT VELTRA
set -uo pipefail

client=$1
veltra=$2
case=make_exe
work="${BRENVIK_DESKTOP_WORK:?run this under tests/system/with-desktop}/make_exe"
mkdir -p "$work/scripts" "$work/bin"
pid=
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../xdo.sh"

fail() {
    echo "FAIL ($case): $*" >&2
    [ -s "$work/err" ] && { echo "--- standard error:" >&2; cat "$work/err" >&2; }
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

# The script, saved where the launcher is to go; the dialog is opened in that directory.
printf 'INFO [%%1] [%%2] [%%3] [@CURDIR()]\n' >"$work/scripts/REPORT.VLT"
cd "$work/scripts" || exit 1
"$client" "$work/scripts/REPORT.VLT" >"$work/out" 2>"$work/err" &
pid=$!
id=$(window "Make EXE") || exit 1
answer "$id" Return
ends 0
[ -x "$work/scripts/REPORT" ] || fail "no launcher REPORT was written"

# Started from elsewhere, with veltra on PATH as an installed one would be.
ln -s "$veltra" "$work/bin/veltra"
cd / || exit 1
PATH="$work/bin:$PATH" "$work/scripts/REPORT" one two >"$work/out" 2>"$work/err" &
pid=$!
dir=$(cd "$work/scripts" && pwd -P)
id=$(box REPORT.VLT "[REPORT] [one] [two] [$dir]") || exit 1
answer "$id" Return
ends 0

# On a full disk no launcher is written: the box says that the disk is full, and the launcher
# made before is whole, with nothing left beside it. The directory is a small file system of a
# mount namespace of the client's own, seen through /proc/PID/root.
case=make_exe_full
full="$work/full"
mkdir -p "$full"
cd "$work" || exit 1
prefix=(unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs "$0" && cd "$0" &&
    printf "INFO x\n" >REPORT.VLT && printf "old launcher\n" >REPORT && chmod 755 REPORT &&
    { dd if=/dev/zero of=fill bs=1k count=128 2>/dev/null; true; } && exec "$@"' "$full")
[ "$(id -u)" = 0 ] || prefix=(unshare -rm "${prefix[@]:2}")
"${prefix[@]}" "$client" "$full/REPORT.VLT" >"$work/out" 2>"$work/err" &
pid=$!
dialog=$(window "Make EXE") || exit 1
# The dialog stays until its warning is answered.
press "$dialog" Return
id=$(box Brenvik "Cannot write $full/REPORT: the disk is full" OK) || exit 1
seen=/proc/$pid/root$full
[ "$(cat "$seen/REPORT")" = "old launcher" ] || fail "the old launcher changed: $(od -c "$seen/REPORT" | head)"
[ "$(ls -A "$seen" | tr '\n' ' ')" = "REPORT REPORT.VLT fill " ] ||
    fail "files left behind: $(ls -A "$seen")"
answer "$id" Return
ends 0
echo "ok (make_exe)"
