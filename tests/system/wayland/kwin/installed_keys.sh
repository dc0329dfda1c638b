#!/usr/bin/env bash
# Keys typed by vlt as installed: the build installed into a scratch prefix, whose desktop entry
# (written by the install with that prefix) KWin finds among the system's entries (XDG_DATA_DIRS)
# and gives the installed vlt its fake input for; no entry of the test's own.
#
#   installed_keys.sh BUILD_DIR WITH_KWIN KWIN_TEST CLIENT
set -euo pipefail

build=$1 with_kwin=$2 kwin_test=$3 client=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/brenvik-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }
XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
    "$with_kwin" bash "$kwin_test" keys "$prefix/bin/vlt" "$client"
