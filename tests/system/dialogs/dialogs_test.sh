#!/usr/bin/env bash
# A script's dialog on a private desktop, driven as a user would: found by its title, read back
# with xwininfo, clicked and typed into with xdotool; the script writes what it saw to a file.
# Runs under tests/system/with-desktop.
#
#   dialogs_test.sh CASE PROGRAM [WINDOW_TEST_CLIENT XDND_DROP]
set -uo pipefail

case=$1
program=$2
client=${3:-}
xdnd_drop=${4:-}
client_pid=
work="${BRENVIK_DESKTOP_WORK:?run this under tests/system/with-desktop}/dialogs-$case"
mkdir -p "$work"
cd "$work" || exit 1
pid=
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

fail() {
    echo "FAIL ($case, $(basename "$program")): $*" >&2
    [ -s err ] && { echo "--- standard error:" >&2; cat err >&2; }
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
    exit 1
}

# run SCRIPT: the program on the script in the background.
run() {
    printf '%s\n' "$1" >script.vlt
    "$program" script.vlt >out 2>err &
    pid=$!
}

# window TITLE: the id of the visible window titled exactly TITLE, waiting up to 10 s (callers
# exit when it fails: fail runs in the command substitution).
window() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] || fail "no window titled '$1' appeared"
    echo "$id"
}

# finished: the program ends within 10 s with status 0, and result holds what the script saw.
finished() {
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the run did not end"
    wait "$pid"
    local status=$?
    pid=
    [ "$status" = 0 ] || fail "exit status $status"
}

expect_result() {
    local got
    got=$(tr -d '\r' <result)
    [ "$got" = "$1" ] || fail "the script saw '$got', expected '$1'"
}

# geometry ID: "WIDTHxHEIGHT" of the window's client area.
geometry() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# sized ID WIDTHxHEIGHT: the window's client area has that size.
sized() { [ "$(geometry "$1")" = "$2" ]; }

# A picture of 16 by 8 pixels.
picture() {
    {
        echo '/* XPM */'
        echo 'static char *p[] = {"16 8 1 1", ". c #ff0000",'
        for _ in 1 2 3 4 5 6 7; do echo '"................",'; done
        echo '"................"};'
    } >pic.xpm
}

case $case in
example)
    # The two-line definition: centred, 260 by 180, the edit field focused; text typed into it
    # and Enter (the default button is OK) end the wait.
    run 'WINDOW CREATEDLG, Order, -1, -1, 260, 180, STYLE(GRAY;ONTOP), TEXT(T1;12;10;;;Name:), -
EDIT(NAME;10;60;150), CHECK(EXPRESS;40;60;;;Express;1), LIST(ITEMS;70;60;;;SORTED), OK, CANCEL
LIST ITEMS, ADD, pear
LIST ITEMS, ADD, Apple
LIST ITEMS, ADD, apple
WAIT EVENT
LIST 1, CREATE
LIST 1, ADD, @EVENT() @DLGTEXT(NAME) @DLGTEXT(EXPRESS)
LIST ITEMS, SEEK, 0
LIST 1, ADD, @NEXT(ITEMS)/@NEXT(ITEMS)/@NEXT(ITEMS)
LIST 1, SAVEFILE, result
DIALOG CLOSE'
    id=$(window Order) || exit 1
    # The outer frame is 260 wide and 180 plus the caption bar (the frame above the inside) high.
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    inside="$((260 - l - r))x$((180 - b))"
    wait_for sized "$id" "$inside" ||
        fail "client area $(geometry "$id"), expected $inside (frame $l $r $t $b)"
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept on top"
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    xdotool type --delay 20 "Ann Lee"
    xdotool key Return
    finished
    expect_result "OKBUTTON Ann Lee 1
Apple/apple/pear"
    ;;
timer)
    run 'WINDOW CREATEDLG, Wait, 10, 10, 200, 100, OK
DIALOG CURSOR, wait
WAIT EVENT, 2
DIALOG CURSOR, arrow
LIST 1, CREATE
LIST 1, ADD, @EVENT()
LIST 1, SAVEFILE, result'
    window Wait >/dev/null || exit 1
    finished
    expect_result "TIMER"
    ;;
close)
    # Alt+F4, the window manager's close, ends the wait with CLOSE.
    run 'WINDOW CREATEDLG, Closing, 10, 10, 200, 100, OK
WAIT EVENT
LIST 1, CREATE
LIST 1, ADD, @EVENT()
LIST 1, SAVEFILE, result'
    id=$(window Closing) || exit 1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    xdotool key alt+F4
    finished
    expect_result "CLOSE"
    ;;
picture)
    # A right click on a picture made after CLICK, at 5, 3 inside it.
    picture
    run 'WINDOW CREATEDLG, Pictures, 10, 10, 200, 100, CLICK, BITMAP(PIC;20;30;;;pic.xpm)
WAIT EVENT
LIST 1, CREATE
LIST 1, ADD, @EVENT() @CLICK(BUTTON) @CLICK(NAME) @CLICK(X) @CLICK(Y)
LIST 1, SAVEFILE, result
DIALOG CLOSE'
    id=$(window Pictures) || exit 1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    xdotool mousemove --window "$id" 35 23 click 3
    finished
    expect_result "CLICK RIGHT PIC 5 3"
    ;;
resize)
    # A sizeable dialog made larger by the user: OK and Cancel are found centred above the status
    # bar, where clicks on them land.
    run 'WINDOW CREATEDLG, Sizes, 10, 10, 200, 100, STYLE(RESIZ), STATUS(S;ready), OK, CANCEL
LIST 1, CREATE
WAIT EVENT
LIST 1, ADD, @EVENT()
LIST 1, SAVEFILE, first
WAIT EVENT
LIST 1, ADD, @EVENT()
LIST 1, SAVEFILE, result
DIALOG CLOSE'
    id=$(window Sizes) || exit 1
    xdotool windowsize --sync "$id" 400 300 >/dev/null 2>&1 || fail "cannot resize the dialog"
    wait_for sized "$id" 400x300 || fail "client area $(geometry "$id")"
    # OK at 120, 244 and Cancel at 216, 244, each 64 by 24: their middles. The second click
    # comes once the script has taken the first event (an event not yet taken is replaced by
    # a newer one).
    xdotool mousemove --window "$id" 152 256 click 1
    wait_for grep -qs '^OKBUTTON' first || fail "the click on OK gave no event: $(cat first 2>/dev/null)"
    xdotool mousemove --window "$id" 248 256 click 1
    finished
    expect_result "OKBUTTON
CANCELBUTTON"
    ;;
ontop)
    # A dialog with ONTOP stays above another program's window that is activated after it.
    "$client" client.log Other >/dev/null 2>&1 &
    client_pid=$!
    wait_for grep -q ready client.log || fail "the test client did not start"
    run 'WINDOW CREATEDLG, Above, 10, 10, 200, 100, STYLE(ONTOP), OK
WAIT EVENT
%A = @EVENT()'
    id=$(window Above) || exit 1
    other=$(window Other) || exit 1
    xdotool windowactivate --sync "$other" >/dev/null 2>&1 || fail "cannot activate the other window"
    above() {
        # The stacking order lists the bottom-most window first.
        local stack d o
        stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
        d=$(printf '%s\n' $stack | grep -n -i "^$(printf '0x%x' "$id")\$" | cut -d: -f1)
        o=$(printf '%s\n' $stack | grep -n -i "^$(printf '0x%x' "$other")\$" | cut -d: -f1)
        [ -n "$d" ] && [ -n "$o" ] && [ "$d" -gt "$o" ]
    }
    active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
    wait_for active || fail "the other window is not active"
    wait_for above || fail "the dialog is below the activated window"
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    xdotool key alt+F4
    kill "$client_pid" 2>/dev/null
    client_pid=
    finished
    ;;
drop)
    # Two files dropped on a DRAGDROP dialog from outside reach its list as full paths.
    mkdir -p "docs dir"
    touch "docs dir/a b.txt" c.txt
    run 'WINDOW CREATEDLG, Drops, 10, 10, 200, 150, DRAGDROP, LIST(FILES;10;10;180;100)
WAIT EVENT
LIST 1, CREATE
LIST 1, ADD, @EVENT()
LIST FILES, DROPFILE
LIST 1, ADD, @COUNT(FILES)
LIST FILES, SEEK, 0
LIST 1, ADD, @NEXT(FILES)
LIST 1, ADD, @NEXT(FILES)
LIST 1, SAVEFILE, result
DIALOG CLOSE'
    id=$(window Drops) || exit 1
    "$xdnd_drop" "$id" 50 50 "$work/docs dir/a b.txt" "$work/c.txt" || fail "the drop was not taken"
    finished
    expect_result "DRAGDROP
2
$work/docs dir/a b.txt
$work/c.txt"
    ;;
no-display)
    printf '%s\n' 'WINDOW CREATEDLG, D, 0, 0, 9, 9' 'WINDOW CREATEDLG, D, 0, 0, 9, 9' >script.vlt
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" script.vlt >out 2>err
    status=$?
    [ "$status" = 21 ] || fail "exit status $status, expected 21"
    [ "$(grep -c 'no display available' err)" = 1 ] || fail "no one-time note on standard error"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok ($case, $(basename "$program"))"
