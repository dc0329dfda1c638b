#!/usr/bin/env bash
# The editor of the development environment on a private desktop, driven with xdotool: what
# the X session itself decides (the clipboard's owner, the window manager's states, the keys'
# modifiers) and therefore no offscreen test sees. Runs under tests/system/with-desktop.
#
#   editor_test.sh VELTRA CASE
set -uo pipefail

veltra=$1
case=$2
# fail, start, menu, typed, selection, error_report, quit, geometry, ini, and those of
# common.sh and xdo.sh
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh" editor

# edit FILE: veltra with FILE in its editor; script holds the script window's id.
edit() {
    start -- --edit "$1"
    script=$(window "$work/$1") || exit 1
}

# alive WHAT: veltra still runs after WHAT.
alive() {
    kill -0 "$pid" 2>/dev/null || fail "veltra ended after $1"
}

# whole WINDOW: the editor's whole text, through Ctrl+A and Ctrl+C.
whole() {
    press "$1" ctrl+a
    copied "$1"
}

# state_is WINDOW STATE: the window manager's state of the window (Normal, Iconic, Withdrawn).
state_is() {
    local got
    got=$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p')
    [ "${got:-Withdrawn}" = "$2" ]
}

# not_normal WINDOW: the window is an icon or withdrawn.
not_normal() {
    ! state_is "$1" Normal
}

# viewable WINDOW: the window is mapped.
viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

case "$case" in
paste_empty_clipboard)
    # Ctrl+V with no owner of the clipboard (a fresh session), and again after a script cleared
    # it, pastes nothing and keeps every edit. X hands a client its keys in order, so a window
    # that a later key opens or closes shows that veltra has handled the paste before it; only
    # then may the test's own copying take the clipboard.
    printf 'CLIPBOARD CLEAR\nMKD cleared\n' >p.vlt
    edit p.vlt
    press "$script" ctrl+End
    press "$script" ctrl+v
    press "$script" ctrl+f
    find=$(window Find) || { alive "Ctrl+V with no clipboard owner"; exit 1; }
    # The Find dialog's field too.
    xdotool key --clearmodifiers ctrl+v
    answer "$find" Escape
    alive "Ctrl+V in the Find dialog"
    typed "$script" "REM kept"
    press "$script" F9
    wait_for test -d cleared || fail "the script did not run to its end"
    press "$script" ctrl+v shift+Insert
    press "$script" ctrl+f
    find=$(window Find) || { alive "Ctrl+V after CLIPBOARD CLEAR"; exit 1; }
    answer "$find" Escape
    [ "$(whole "$script")" = "$(printf 'CLIPBOARD CLEAR\nMKD cleared\nREM kept')" ] ||
        fail "the text changed: $(whole "$script")"
    quit n
    ;;
minimize_on_run)
    # With Minimize on Run the bar and the script window go away while the script runs and both
    # come back, mapped and normal, when it ends.
    printf 'REPEAT\n  WAIT 0\nUNTIL @FILE(go,)\nMKD done\n' >m.vlt
    edit m.vlt
    menu o m
    press "$script" F9
    wait_for not_normal "$script" || fail "the script window stayed while the script ran"
    touch go
    wait_for test -d done || fail "the run did not end"
    wait_for state_is "$script" Normal || fail "the script window: $(xprop -id "$script" WM_STATE)"
    wait_for state_is "$main" Normal || fail "the bar: $(xprop -id "$main" WM_STATE)"
    viewable "$script" || fail "the script window is not shown"
    quit
    ;;
minimize_on_run_lookups)
    # With Minimize on Run the script window is hidden as the run starts: the run's first line
    # finds it by its title, with the frame it had when shown (not where its inside happens to be
    # while the window manager lets it go), five runs of five.
    printf '%%A = %s\nINFO @WINPOS(%%A,LEFT) @WINPOS(%%A,TOP) @WINPOS(%%A,WIDTH) @WINPOS(%%A,HEIGHT) [@WINEXISTS(%%A)]\n' \
        "$work/l.vlt" >l.vlt
    edit l.vlt
    # Shown, the window's frame as the script sees it.
    press "$script" F9
    id=$(window l.vlt) || exit 1
    shown=$(copied "$id" | sed -n 4p) || exit 1
    answer "$id" Return
    [ "${shown##* }" = "[1]" ] || fail "the shown window: $shown"
    menu o m
    for _ in 1 2 3 4 5; do
        press "$script" F9
        id=$(window l.vlt) || exit 1
        hidden=$(copied "$id" | sed -n 4p) || exit 1
        answer "$id" Return
        [ "$hidden" = "$shown" ] || fail "the hidden window: $hidden, shown: $shown"
        wait_for viewable "$script" || fail "the script window did not come back"
    done
    quit
    ;;
*)
    fail "unknown case"
    ;;
esac
