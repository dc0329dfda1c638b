#!/usr/bin/env bash
# The launcher as a real process, with a veltra stand-in on PATH that records its arguments and
# its working directory. Without a display every case but "window" and "veltra"; those run under
# tests/system/with-desktop: "window" looks at the message window and closes it with its OK
# button, "veltra" starts the real veltra (VELTRA) through launchers with unusual names.
#
#   launcher_test.sh VLRUN CASE [VELTRA|PIXELS_OF_COLOUR]
set -uo pipefail

vlrun=$1
case=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/brenvik-launcher.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

fail() {
    echo "FAIL ($case): $*" >&2
    [ -s "$work/err" ] && { echo "--- the launcher's standard error:" >&2; cat "$work/err" >&2; }
    exit 1
}

# The stand-in: one line with the directory, one with each argument in brackets.
mkdir -p "$work/bin" "$work/apps" "$work/here"
cat >"$work/bin/veltra" <<'STANDIN'
#!/bin/sh
{ pwd -P; for a in "$@"; do printf '[%s]' "$a"; done; echo; } >"$VELTRA_RECORD"
STANDIN
chmod +x "$work/bin/veltra"
export VELTRA_RECORD="$work/record"
cp "$vlrun" "$work/apps/REPORT"
apps=$(cd "$work/apps" && pwd -P)
here=$(cd "$work/here" && pwd -P)
cd "$here" || exit 1

# launch [LAUNCHER] -- ARGS...: runs the launcher with the stand-in on PATH; status in status.
launch() {
    local launcher=$work/apps/REPORT
    if [ "$1" != "--" ]; then launcher=$1; shift; fi
    shift
    rm -f "$work/record"
    PATH="$work/bin:$PATH" "$launcher" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# ran DIRECTORY ARGUMENTS: the stand-in ran in DIRECTORY with those arguments ("[REPORT][A]"),
# which follow "--" and the script's name.
ran() {
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -f "$work/record" ] || fail "veltra was not started"
    local got expected
    got=$(cat "$work/record")
    expected=$(printf '%s\n[--]%s' "$1" "$2")
    [ "$got" = "$expected" ] || fail "expected: $expected; got: $got"
    [ ! -s "$work/err" ] || fail "a launch that worked wrote to standard error"
}

# said TEXT STATUS: the launcher said TEXT on standard error, exited STATUS and ran nothing.
said() {
    [ "$status" -eq "$2" ] || fail "exit status $status, expected $2"
    [ ! -f "$work/record" ] || fail "veltra was started: $(cat "$work/record")"
    grep -qxF "Brenvik: $1" "$work/err" || fail "expected 'Brenvik: $1' on standard error"
}

# x N: a text of N x's.
x() { printf 'x%.0s' $(seq 1 "$1"); }

case "$case" in
arguments)
    # The words of the command, joined by single blanks, then split at blanks again: an argument
    # that holds blanks becomes several words, quotes pass on as they are.
    touch REPORT.VLT
    launch --
    ran "$here" "[REPORT]"
    launch -- A "  B   " C
    ran "$here" "[REPORT][A][B][C]"
    launch -- '"two words"' x
    ran "$here" '[REPORT]["two][words"][x]'
    launch -- "" tab$'\t'separated
    ran "$here" "[REPORT][tab][separated]"
    # The base name runs to the first "." of the launcher's own name.
    cp "$vlrun" "$work/apps/MY.TEST"
    launch "$work/apps/MY.TEST" -- 1
    ran "$here" "[MY][1]"
    ;;
names)
    # The launcher's own name is one argument, whatever it holds: blanks, or the look of an
    # option.
    cp "$vlrun" "$work/apps/my report"
    launch "$work/apps/my report" -- a b
    ran "$here" "[my report][a][b]"
    cp "$vlrun" "$work/apps/--help"
    launch "$work/apps/--help" --
    ran "$here" "[--help]"
    ;;
length)
    # "veltra REPORT" is 13 characters: one blank and 113 more make 127.
    touch REPORT.VLT
    launch -- "$(x 113)"
    ran "$here" "[REPORT][$(x 113)]"
    launch -- "$(x 50)" "$(x 62)"
    ran "$here" "[REPORT][$(x 50)][$(x 62)]"
    launch -- "$(x 114)"
    said "Command line too long" 0
    launch -- "$(x 50)" "$(x 63)"
    said "Command line too long" 0
    launch -- "$(x 5000)" y
    said "Command line too long" 0
    ;;
no_veltra)
    touch REPORT.VLT
    rm -f "$work/record"
    PATH=/nonexistent "$work/apps/REPORT" A >"$work/out" 2>"$work/err"
    status=$?
    said "Unable to run script" 0
    ;;
directory)
    # Only when the current directory has no script of that name and the launcher's has one
    # does the launcher change to its own directory.
    launch -- A
    ran "$here" "[REPORT][A]"
    touch "$apps/report.vlt"
    launch -- A
    ran "$apps" "[REPORT][A]"
    touch Report.Vlt
    launch -- A
    ran "$here" "[REPORT][A]"
    rm Report.Vlt
    # Started through PATH, from anywhere.
    rm -f "$work/record"
    (cd / && PATH="$work/apps:$work/bin:$PATH" REPORT B >"$work/out" 2>"$work/err")
    status=$?
    ran "$apps" "[REPORT][B]"
    ;;
window)
    # With a display the message shows in a window captioned "Brenvik" too; OK closes it.
    [ -n "${DISPLAY:-}" ] || fail "no display"
    source "$(dirname "${BASH_SOURCE[0]}")/../xdo.sh"
    rm -f "$work/record"
    PATH="$work/bin:$PATH" "$work/apps/REPORT" "$(x 200)" >"$work/out" 2>"$work/err" &
    pid=$!
    id=$(window Brenvik) || exit 1
    wait_for grep -qxF "Brenvik: Command line too long" "$work/err" ||
        fail "nothing on standard error"
    # The exclamation icon: a warning-yellow triangle beside the text.
    pixels=$3
    yellow() { [ "$("$pixels" "$id" ffcc00)" -gt 200 ]; }
    wait_for yellow || fail "the message window shows no exclamation icon"
    # The OK button: centred, 10 pixels above the bottom edge, 26 high.
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT - 23)) click 1
    ends 0
    [ ! -f "$work/record" ] || fail "veltra was started"
    ;;
veltra)
    # The real veltra, started by launchers named "my report" and "--help": each runs the script
    # of its own name (".VLT" added, the caption shows), which sees that name as %1 and the launcher's arguments after it.
    [ -n "${DISPLAY:-}" ] || fail "no display"
    source "$(dirname "${BASH_SOURCE[0]}")/../xdo.sh"
    rm "$work/bin/veltra"
    ln -s "$3" "$work/bin/veltra"
    printf 'INFO report [%%1] [%%2] [%%3]\n' >"my report.vlt"
    printf 'INFO help [%%1]\n' >"--help.vlt"
    printf 'INFO wrong\n' >my.vlt
    cp "$vlrun" "$work/apps/my report"
    cp "$vlrun" "$work/apps/--help"
    PATH="$work/bin:$PATH" "$work/apps/my report" a "b  c" >"$work/out" 2>"$work/err" &
    pid=$!
    id=$(box "my report.VLT" "report [my report] [a] [b]") || exit 1
    answer "$id" Return
    ends 0
    PATH="$work/bin:$PATH" "$work/apps/--help" >"$work/out" 2>"$work/err" &
    pid=$!
    id=$(box "--help.VLT" "help [--help]") || exit 1
    answer "$id" Return
    ends 0
    ;;
*)
    fail "no such case"
    ;;
esac
echo "ok ($case)"
