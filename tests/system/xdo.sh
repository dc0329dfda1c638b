# Shell functions that drive the program's windows as a user would, with xdotool and xclip;
# sourced, not run. The sourcing script defines fail MESSAGE and wait_for (common.sh), and keeps
# the process id of the program it started in pid (for ends and menu_shown).

# window TITLE: the id of the visible window titled exactly TITLE, waiting up to 10 s; never the
# window whose id is in skip_window (a main window that shares its title with the boxes).
window() {
    local pattern id
    pattern=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "^${pattern}\$" 2>/dev/null |
            grep -vxF -e "${skip_window:-none}" | head -n1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no window titled '$1' appeared"
}

# menu_shown: a menu of the program is open: one of its windows that the window manager does
# not manage (override-redirect, as menus and other popups are) is shown. (Its window type is
# no sign: Qt gives a menu's window made anew the type "normal".)
menu_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" && return 0
    done
    return 1
}

# press WINDOW KEYS...: activates the window and types the keys.
press() {
    local id=$1
    shift
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || fail "cannot activate window $id"
    xdotool key --clearmodifiers "$@"
}

# answer WINDOW KEYS...: types the keys into the window and waits up to 10 s for it to close.
answer() {
    local id=$1
    press "$@"
    for _ in $(seq 1 100); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    fail "window $id is still open after the keys ${*:2}"
}

# copied WINDOW: what Ctrl+C in the window puts on the clipboard.
copied() {
    local text
    printf 'nothing copied' | xclip -selection clipboard -i
    press "$1" ctrl+c
    for _ in $(seq 1 50); do
        text=$(timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
        if [ "$text" != "nothing copied" ]; then
            printf '%s\n' "$text"
            return
        fi
        sleep 0.1
    done
    fail "Ctrl+C copied nothing from window $1"
}

# box TITLE TEXT [BUTTONS]: a message box with that caption and text (and buttons) is open.
box() {
    local id got
    id=$(window "$1") || exit 1
    got=$(copied "$id") || exit 1
    # The copy: rule, caption, rule, text, rule, buttons, rule.
    [ "$(sed -n 2p <<<"$got")" = "$1" ] || fail "box caption: expected '$1', got: $got"
    [ "$(sed -n 4p <<<"$got")" = "$2" ] || fail "box text: expected '$2', got: $got"
    if [ $# -ge 3 ]; then
        [ "$(sed -n 6p <<<"$got" | sed 's/ *$//')" = "$3" ] ||
            fail "box buttons: expected '$3', got: $got"
    fi
    echo "$id"
}

# ends STATUS: veltra ends within 10 s with that exit status.
ends() {
    local status
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "veltra still runs"
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
