# The set-up and the shell functions that drive the development environment, shared by its
# system tests; sourced, not run, with the name of the test's folder in the desktop's work
# directory:
#
#   veltra=$1 case=$2; source environment.sh FOLDER
#
# It goes to that folder, sets ini (the path of VELTRA.INI) and pid (the program's, once
# started), and brings common.sh (wait_for) and xdo.sh (window, press, answer, copied, box, ends).

work="${BRENVIK_DESKTOP_WORK:?run this under tests/system/with-desktop}/$1"
mkdir -p "$work"
cd "$work" || exit 1
pid=
ini="$XDG_CONFIG_HOME/brenvik/VELTRA.INI"
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../xdo.sh"

# fail MESSAGE: the case fails, with veltra's standard error and VELTRA.INI shown.
fail() {
    echo "FAIL ($case): $*" >&2
    [ -s err ] && { echo "--- veltra's standard error:" >&2; cat err >&2; }
    [ -s "$ini" ] && { echo "--- VELTRA.INI:" >&2; cat "$ini" >&2; }
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

# start [PREFIX...] -- ARGS...: veltra in the background (after the prefix command, if any), its
# output in the files out and err; main holds the main window's id, which the boxes, titled
# "Brenvik" like it, are told apart from.
start() {
    local prefix=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        prefix+=("$1")
        shift
    done
    shift
    "${prefix[@]}" "$veltra" "$@" >out 2>err &
    pid=$!
    # X reuses the window ids of a client that has gone.
    skip_window=
    main=$(window Brenvik) || exit 1
    skip_window=$main
}

# menu KEY ITEM: the item of a main-window menu through the mnemonics (f File, o Options ...).
menu() {
    press "$main" "alt+$1"
    wait_for menu_shown || fail "the menu of Alt+$1 did not open"
    xdotool key --clearmodifiers "$2"
}

# typed WINDOW TEXT: types the text at the end of the window's editor.
typed() {
    press "$1" ctrl+End
    xdotool type --delay 10 "$2"
}

# selection WINDOW: the editor's selected text, through Ctrl+C.
selection() {
    copied "$1"
}

# error_report LINES: the script error dialog opens with these lines and is closed with Return.
error_report() {
    local id got
    id=$(window "Script Error") || exit 1
    got=$(copied "$id") || exit 1
    [ "$got" = "$1" ] || fail "error dialog: expected '$1', got '$got'"
    answer "$id" Return
}

# quit [ANSWER]: Alt+X; a question about a modified script is answered (y or n); veltra ends 0.
quit() {
    press "$main" alt+x
    if [ $# -gt 0 ]; then
        local id got
        id=$(window Brenvik) || exit 1
        got=$(copied "$id") || exit 1
        [ "$(sed -n 5p <<<"$got")" = "Save changes?" ] || fail "no save question: $got"
        answer "$id" "$1"
    fi
    ends 0
}

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window.
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# ini SECTION KEY: the value in VELTRA.INI.
ini() {
    awk -F= -v s="[$1]" -v k="$2" '$0==s{on=1;next} /^\[/{on=0} on&&$1==k{print $2; exit}' "$ini"
}
