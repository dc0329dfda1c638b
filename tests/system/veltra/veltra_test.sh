#!/usr/bin/env bash
# veltra on a private desktop, driven as a user would drive it: boxes found by their titles,
# read through Ctrl+C (which puts a box's caption and text on the clipboard), answered with keys.
# Runs under tests/system/with-desktop.
#
#   veltra_test.sh VELTRA CASE [WINDOW_TEST_CLIENT]
set -uo pipefail

veltra=$1
case=$2
client=${3:-}
work="${BRENVIK_DESKTOP_WORK:?run this under tests/system/with-desktop}/veltra"
mkdir -p "$work"
cd "$work" || exit 1
pid=
# wait_for, and window, press, answer, copied, box and ends
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../xdo.sh"

fail() {
    echo "FAIL ($case): $*" >&2
    [ -s err ] && { echo "--- veltra's standard error:" >&2; cat err >&2; }
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

# start ARGS...: veltra in the background, its output in the files out and err.
start() {
    "$veltra" "$@" >out 2>err &
    pid=$!
}

case "$case" in
info)
    # The caption is the script's file name; %1 is the script's name, its parameters follow.
    printf 'INFO Hello <b>from</b> the script\nINFO [%%1] [%%2] [%%3]\n' >info.vlt
    start info.vlt "two words" x
    id=$(box info.vlt "Hello <b>from</b> the script" OK) || exit 1
    answer "$id" Return
    id=$(box info.vlt "[info.vlt] [two words] [x]") || exit 1
    answer "$id" Return
    ends 0
    [ ! -s err ] || fail "a normal run wrote to standard error"
    ;;
ask_no)
    printf '%%A = @ASK(Continue?)\nINFO [%%A][@OK()]\n' >ask.vlt
    start ask.vlt
    id=$(box ask.vlt "Continue?" "Yes   No") || exit 1
    answer "$id" n
    id=$(box ask.vlt "[][]") || exit 1
    answer "$id" Return
    ends 0
    ;;
input)
    printf '%%A = @INPUT(Your name?,Smith)\nINFO [%%A][@OK()]\n' >input.vlt
    start input.vlt
    id=$(window input.vlt) || exit 1
    press "$id" ctrl+a
    xdotool type --delay 20 "Jones"
    answer "$id" Return
    id=$(box input.vlt "[Jones][1]") || exit 1
    answer "$id" Return
    ends 0
    ;;
error)
    # The third line fails: the dialog shows its number, the line as written without the blanks
    # around it, and the message; after OK the report goes to standard error as vlt gives it, and
    # the program ends with the error's code.
    printf 'REM one\n%%A = two\n   FROBNICATE %%A, three   \nINFO never\n' >error.vlt
    start error.vlt
    id=$(window "Script Error") || exit 1
    got=$(copied "$id") || exit 1
    expected=$(printf 'Script Error\nLine No: 3\nCommand: FROBNICATE %%A, three\nError: Invalid Command')
    [ "$got" = "$expected" ] || fail "error dialog: expected '$expected', got '$got'"
    answer "$id" Return
    ends 1
    [ "$(cat err)" = "$(printf 'error.vlt:3: Invalid Command\nFROBNICATE %%A, three')" ] ||
        fail "standard error: $(cat err)"
    ;;
invalid_type)
    echo 'INFO text file' >TEST.TXT
    start TEST.TXT
    id=$(box Brenvik "Invalid file type: TEST.TXT" OK) || exit 1
    answer "$id" Return
    ends 64
    ;;
cannot_load)
    # ".VLT" is appended to a name without extension. A script is a regular file of at most
    # 16 MiB, as for vlt: a device, a FIFO that nobody writes and a larger file are refused at
    # once with the reason; a directory is no script file to be found, as a missing one.
    ln -sf /dev/zero zero.vlt
    rm -f pipe.vlt && mkfifo pipe.vlt
    mkdir -p dir.vlt
    printf 'INFO first\n' >large.vlt && truncate -s $(((16 << 20) + 1)) large.vlt
    while IFS='|' read -r name shown reason; do
        start "$name" </dev/null
        id=$(box Brenvik "Cannot load $shown${reason:+: $reason}" OK) || exit 1
        answer "$id" Return
        ends 66
    done <<'EOF'
missing|missing.VLT|
zero.vlt|zero.vlt|not a regular file
pipe.vlt|pipe.vlt|not a regular file
dir.vlt|dir.vlt|
large.vlt|large.vlt|larger than 16 MiB, the most a script may have
EOF
    # A name that is not UTF-8 (Latin-1 "caf\xE9") is shown with that byte escaped, not as a
    # replacement character.
    start "$(printf 'caf\xe9')" </dev/null
    id=$(box Brenvik 'Cannot load caf\xE9.VLT' OK) || exit 1
    answer "$id" Return
    ends 66
    ;;
case_insensitive)
    # A script in lower case on disk, named in upper case with a DOS directory and no extension.
    mkdir -p sub
    printf 'INFO found [%%1]\n' >sub/lower.vlt
    start 'SUB\LOWER'
    id=$(box LOWER.VLT "found [SUB\\LOWER]") || exit 1
    answer "$id" Return
    ends 0
    ;;
sigterm_wait_event)
    # WAIT EVENT without a dialog keeps the program alive until SIGTERM, which is Stop: the line
    # after the wait runs without showing its box, the report goes to standard error, status 254.
    printf 'MKD ready\nWAIT EVENT\nINFO after the wait\nINFO never\n' >wait.vlt
    start wait.vlt
    for _ in $(seq 1 100); do
        [ -d ready ] && break
        sleep 0.1
    done
    [ -d ready ] || fail "the first line did not run"
    kill -TERM "$pid"
    ends 254
    grep -q 'wait.vlt:4: Stopped by user' err || fail "no stop report on standard error"
    ;;
sigint_in_box)
    # SIGINT while a box waits for the user closes the box and stops the run after that line.
    printf 'INFO waiting for a user\nINFO never\n' >box.vlt
    start box.vlt
    window box.vlt >/dev/null || exit 1
    kill -INT "$pid"
    ends 254
    grep -q 'box.vlt:2: Stopped by user' err || fail "no stop report on standard error"
    ;;
windows)
    # Window control from veltra: the test client's window found by the start of its title,
    # moved (top 30, left 40) and typed into.
    "$client" "$work/client.log" "Veltra Target" &
    client_pid=$!
    trap 'kill $client_pid 2>/dev/null' EXIT
    wait_for grep -qx ready client.log 2>/dev/null || fail "the test client did not come up"
    cat >win.vlt <<'EOF'
IF @WINEXISTS(veltra tar)
  WINDOW POSITION,veltra target,30,40,300,200
  WINDOW SEND,veltra target,"Hi ß €"@KEY(F5)
END
INFO moved=@OK()
EOF
    start win.vlt
    id=$(box win.vlt "moved=1") || exit 1
    answer "$id" Return
    ends 0
    wait_for grep -q "<F5>" client.log
    keys=$(tail -n +2 client.log)
    [ "$keys" = "Hi ß €<F5>" ] || fail "the client received: $keys"
    read -r left top width height <client.log.geometry
    [ "$width" -le 300 ] && [ "$height" -le 200 ] && [ "$left" -ge 40 ] && [ "$top" -ge 30 ] ||
        fail "the client's inside is $left $top $width $height, not within 40 30 300 200"
    ;;
own_boxes)
    # The script's boxes are looked up as the script left them: on the line after a message box,
    # a question or an input box was answered, no window of that caption is there any more, also
    # while the window manager may still list it. Ten rounds of each.
    cat >boxes.vlt <<'EOF'
TITLE Boxed
%R =
%I = 0
:again
INFO round
%R = %R[@WINEXISTS(Boxed)]
%A = @QUERY(again?)
%R = %R[@WINEXISTS(Boxed)]
%A = @INPUT(a word?)
%R = %R[@WINEXISTS(Boxed)]
%I = @SUCC(%I)
IF @GREATER(10,%I)
  GOTO again
END
TITLE Result
INFO %R
EOF
    start boxes.vlt
    for _ in $(seq 1 30); do
        id=$(window Boxed) || exit 1
        answer "$id" Return
    done
    id=$(box Result "$(printf '[]%.0s' $(seq 1 30))") || exit 1
    answer "$id" Return
    ends 0
    ;;
options)
    "$veltra" --help >out 2>err || fail "--help failed"
    grep -q '^usage: veltra \[--edit FILE\]' out || fail "--help printed no usage"
    "$veltra" --version >out 2>err || fail "--version failed"
    grep -q '^veltra (Brenvik) [0-9]' out || fail "--version printed no version"
    "$veltra" --edit >out 2>err
    status=$?
    [ "$status" -eq 64 ] || fail "--edit without a file: status $status, expected 64"
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($case)"
