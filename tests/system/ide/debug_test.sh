#!/usr/bin/env bash
# The debugging views and the help on a private desktop, driven as a user would drive them with
# xdotool: breakpoints, single steps, the watch window (read through Ctrl+C), the error dialog's
# Help, Help at Cursor and F1. Runs under tests/system/with-desktop.
#
#   debug_test.sh VELTRA CASE
set -uo pipefail

veltra=$1
case=$2
# fail, start, menu, typed, selection, error_report, quit, geometry, ini, and those of
# common.sh and xdo.sh
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh" debug

# edit SCRIPT: veltra with the script in its editor; script holds the script window's id.
edit() {
    start -- --edit "$1"
    script=$(window "$work/$1") || exit 1
}

# popup N: the editor's popup menu, its Nth item (1 Help at Cursor ... 4 Breakpoint at Cursor).
popup() {
    press "$script" Menu
    wait_for menu_shown || fail "the editor's popup menu did not open"
    local keys=()
    for _ in $(seq 1 "$1"); do keys+=(Down); done
    xdotool key --clearmodifiers "${keys[@]}" Return
}

# watched ROWS: the watch window shows these rows (name, tab, value, one a line).
watched() {
    local id got
    id=$(window "Watch Variables") || exit 1
    got=$(copied "$id") || exit 1
    [ "$got" = "$(printf "$1")" ] || fail "watch window: expected '$(printf "$1")', got '$got'"
}

# viewable WINDOW: the window is open on the screen.
viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

case "$case" in
breakpoint_continue)
    # A breakpoint on line 3 (the caret there, the popup's Breakpoint at Cursor): the run stops
    # before it with "Breakpoint reached" and 3; Continue runs the rest.
    printf 'MKD one\nMKD two\nMKD three\nMKD four\n' >bp.vlt
    edit bp.vlt
    press "$script" ctrl+Home Down Down
    popup 4
    press "$script" F9
    error_report "$(printf 'Script Error\nLine No: 3\nCommand: MKD three\nError: Breakpoint reached')"
    [ -d two ] && [ ! -d three ] || fail "the run did not stop before line 3"
    press "$script" F8
    wait_for test -d four || fail "Continue did not run on"
    quit
    ;;
step_watch)
    # Single Step with the watch window: each step shows the assignment it made.
    printf '%%A = first\n%%C =\n%%B = @LEN(%%A)\nINFO done\n' >step.vlt
    edit step.vlt
    menu r i
    menu r w
    # Before the first run nothing has set the success flag yet.
    watched '%%1\tstep.vlt\nOK\tFalse'
    press "$script" F9
    watched '%%1\tstep.vlt\n%%A\tfirst\nOK\tTrue'
    press "$script" F8
    watched '%%1\tstep.vlt\n%%A\tfirst\n%%C\t\nOK\tTrue'
    press "$script" F8
    watched '%%1\tstep.vlt\n%%A\tfirst\n%%B\t5\n%%C\t\nOK\tTrue'
    [ "$(selection "$script")" = "INFO done" ] || fail "the next line is not selected"
    quit
    ;;
step_over_wait)
    # A single step over WAIT 600 returns at once with the next line selected: a step that
    # waited would keep the WAIT selected for far longer than the selection is looked at.
    printf 'WAIT 600\nMKD after\n' >wait.vlt
    edit wait.vlt
    menu r i
    press "$script" F9
    after_wait_selected() { [ "$(selection "$script")" = "MKD after" ]; }
    wait_for after_wait_selected ||
        fail "the line after the WAIT is not selected: $(selection "$script")"
    [ ! -d after ] || fail "the step ran past the WAIT"
    press "$script" F8
    wait_for test -d after || fail "the next step did not run the line after the WAIT"
    quit
    ;;
watch_close_box)
    # Closed with its close box (Alt+F4 through the window manager), the watch window unchecks
    # Watch Variables: choosing it again opens the window again. Its placement is in VELTRA.INI.
    printf 'INFO x\n' >w.vlt
    edit w.vlt
    menu r w
    id=$(window "Watch Variables") || exit 1
    press "$id" alt+F4
    for _ in $(seq 1 100); do
        viewable "$id" || break
        sleep 0.1
    done
    viewable "$id" && fail "the watch window did not close"
    wait_for grep -q '^\[WatchWin\]' "$ini" || fail "no WatchWin section in VELTRA.INI"
    [ -n "$(ini WatchWin Top)" ] || fail "no placement stored for the watch window"
    menu r w
    window "Watch Variables" >/dev/null || exit 1
    quit
    ;;
error_help)
    # The error dialog's Help opens the help at the error messages and leaves the dialog open.
    printf 'FROBNICATE\n' >e.vlt
    edit e.vlt
    press "$script" F9
    dialog=$(window "Script Error") || exit 1
    press "$dialog" alt+h
    window "Brenvik Help: Error messages" >/dev/null || exit 1
    viewable "$dialog" || fail "the error dialog closed"
    answer "$dialog" Return
    quit
    ;;
help_at_cursor)
    # Help at Cursor with the caret inside @SUBSTR( opens its section.
    printf '%%A = @SUBSTR(abcdef, 2, 3)\n' >h.vlt
    edit h.vlt
    press "$script" ctrl+Home Right Right Right Right Right Right Right Right Right
    popup 1
    window "Brenvik Help: @SUBSTR" >/dev/null || exit 1
    quit
    ;;
f1_contents)
    # F1 in the script window opens the contents; Search for Help On the index.
    printf 'INFO x\n' >f.vlt
    edit f.vlt
    press "$script" F1
    help=$(window "Brenvik Help: contents") || exit 1
    quit
    ;;
*)
    fail "unknown case"
    ;;
esac
