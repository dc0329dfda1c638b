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
echo "ok ($case)"
