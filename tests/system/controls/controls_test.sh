#!/usr/bin/env bash
# System tests of the controls inside other programs' windows, run by vlt on the private desktop
# of with-desktop (X11) or of with-sway (Wayland), with the session's accessibility bus started
# here, against zenity's GTK dialogs and the Qt test form.
#
#   controls_test.sh TEST VLT FORM DUMP
#
# Every wait is bounded: vlt and the programs run under timeout, and a poll gives up after ten
# seconds.
set -euo pipefail

test=$1 vlt=$2 form=$3 dump=$4
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/controls
mkdir -p "$work"
cd "$work"

started=()
cleanup() {
    for p in "${started[@]}"; do kill -CONT "$p" 2>/dev/null || true; done
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# The accessibility bus of the session, and its registry, which the bus starts when first asked.
bus_is_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
/usr/libexec/at-spi-bus-launcher >launcher.log 2>&1 &
started+=($!)
wait_for bus_is_up || fail "the accessibility bus did not come up"

accessibility_enabled() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled |
        grep -o 'boolean [a-z]*' | cut -d' ' -f2
}

# Starts a program in the background with its standard output in LOG; it ends after a minute at
# the latest.
start() {
    local log=$1
    shift
    timeout 60 "$@" >"$log" 2>"$log.err" &
    started+=($!)
}

# Waits until a top-level window named NAME is published in the accessibility tree.
wait_published() {
    wait_for "$dump" "$1" >/dev/null 2>&1 || fail "no window '$1' in the accessibility tree"
}

# Runs a script (from standard input) with vlt and keeps what it prints in out.txt.
run_script() {
    cat >script.vlt
    local status=0
    timeout 30 "$vlt" script.vlt >out.txt 2>err.txt || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status:"$'\n'"$(cat err.txt)"
}

# The status a program started by start ends with, in status.
wait_status() {
    status=0
    wait "$1" || status=$?
}

# The dump's lines as LIST CONTROLS writes them: roles in the script's words for the kinds these
# tests meet, "#k" for repeats, the role alone for unnamed controls.
as_references() {
    awk -F'|' '
        BEGIN {
            r["push button"] = "button"; r["label"] = "label"; r["panel"] = "panel";
            r["filler"] = "panel"; r["icon"] = "image"; r["image"] = "image";
            r["text"] = "edit"; r["entry"] = "edit"; r["check box"] = "checkbox";
            r["menu bar"] = "menubar"; r["menu"] = "menu"; r["menu item"] = "menuitem";
            r["scroll pane"] = "panel"; r["viewport"] = "panel"; r["static"] = "label";
        }
        {
            role = ($2 in r) ? r[$2] : "?" $2
            name = $3
            for (i = 4; i <= NF; i++) name = name "|" $i
            if (name == "") { k = ++inrole[role] } else { k = ++seen[role SUBSEP toupper(name)]; ++inrole[role] }
            ref = role ":" name
            if (k > 1) ref = ref "#" k
            print ref
        }'
}

case $test in
gtk-press)
    # zenity's exit status tells which button was pressed: 0 for Yes, 1 for No.
    for answer in No Yes; do
        start zenity.log zenity --question --title="Brenvik Question $answer" --text="Go on?"
        zenity=$!
        wait_published "Brenvik Question $answer"
        run_script <<VLT
WINDOW PRESS, Brenvik Question $answer, button:$answer
INFO @OK()
VLT
        expect_text "the press's @OK" "$(cat out.txt)" "1"
        expected=0
        [ "$answer" == No ] && expected=1
        wait_status "$zenity"
        expect_text "zenity's status after $answer" "$status" "$expected"
    done
    ;;
gtk-entry)
    start zenity.log zenity --entry --title="Brenvik Entry" --text="Your name"
    zenity=$!
    wait_published "Brenvik Entry"
    run_script <<'VLT'
WINDOW SETTEXT, Brenvik Entry, edit:, Ann Smith
INFO @OK()
INFO @CTLTEXT(Brenvik Entry, edit:)|@OK()
WINDOW PRESS, Brenvik Entry, button:OK
INFO @OK()
VLT
    expect_text "the script's output" "$(cat out.txt)" $'1\nAnn Smith|1\n1'
    wait_status "$zenity"
    expect_text "zenity's status" "$status" "0"
    expect_text "zenity's answer" "$(cat zenity.log)" "Ann Smith"
    ;;
qt-form)
    start form.log env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$form" "Brenvik Form"
    wait_published "Brenvik Form"
    run_script <<'VLT'
WINDOW SETTEXT, Brenvik Form, edit:Name, Ann
INFO @OK() @CTLTEXT(Brenvik Form, edit:Name)
INFO [@CTLTEXT(Brenvik Form, checkbox:Wrap lines)]
WINDOW PRESS, Brenvik Form, checkbox:Wrap lines
INFO @OK() [@CTLTEXT(Brenvik Form, checkbox:Wrap lines)]
WINDOW PRESS, Brenvik Form, menuitem:Greet
INFO @OK()
VLT
    expect_text "the script's output" "$(cat out.txt)" $'1 Ann\n[]\n1 [1]\n1'
    wait_for grep -qx 'menu:Greet' form.log || fail "the menu item was not chosen"
    expect_text "the form's log" "$(cat form.log)" $'ready\nname:Ann\nwrap:1\nmenu:Greet'
    ;;
qt-listing | gtk-listing)
    if [ "$test" == qt-listing ]; then
        start box.log env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$form" --question "Brenvik Box"
    else
        start box.log zenity --question --title="Brenvik Box" --text="Save the changes?"
    fi
    box=$!
    wait_published "Brenvik Box"
    # The tree is complete once its buttons are there.
    wait_for sh -c "'$dump' 'Brenvik Box' | grep -q '|push button|'" || fail "no buttons"
    "$dump" "Brenvik Box" | as_references >expected.txt
    run_script <<'VLT'
LIST 1, CREATE
LIST 1, CONTROLS, Brenvik Box
IF @NOT(@OK())
  WARN no controls listed
END
LIST 1, SAVEFILE, listed.txt
VLT
    tr -d '\r' <listed.txt >listed-lf.txt
    if ! diff -u expected.txt listed-lf.txt >diff.txt; then
        fail "LIST CONTROLS differs from the tree:"$'\n'"$(cat diff.txt)"
    fi
    grep -qx 'button:Cancel\|button:No' listed-lf.txt || fail "no button listed"
    grep -q '^label:Save the changes?$' listed-lf.txt || fail "the question's text is not listed"
    kill "$box" 2>/dev/null || true
    ;;
missing)
    start zenity.log zenity --question --title="Brenvik Missing" --text="Go on?"
    wait_published "Brenvik Missing"
    run_script <<'VLT'
WINDOW PRESS, Brenvik Missing, button:Maybe
INFO [@OK()]
INFO [@CTLEXISTS(Brenvik Missing, button:Maybe)] [@OK()]
INFO [@CTLEXISTS(Brenvik Missing, button:Yes)] [@OK()]
INFO [@CTLTEXT(Brenvik Missing, edit:)] [@OK()]
INFO [@CTLEXISTS(No Such Window At All, button:Yes)] [@OK()]
VLT
    expect_text "the script's output" "$(cat out.txt)" $'[]\n[] [1]\n[1] [1]\n[] []\n[] []'
    ;;
frozen)
    start zenity.log zenity --question --title="Brenvik Frozen" --text="Go on?"
    zenity=$!
    wait_published "Brenvik Frozen"
    # The window is found by the window system (on X11 with its owner); its program does not
    # answer on the bus.
    if [ -n "${DISPLAY:-}" ]; then
        wait_for xdotool search --name "Brenvik Frozen" >/dev/null || fail "no X window"
    fi
    zenity=$(pgrep -P "$zenity" zenity) || fail "no zenity below its timeout"
    started+=("$zenity")
    kill -STOP "$zenity"
    run_script <<'VLT'
WINDOW PRESS, Brenvik Frozen, button:Yes
INFO [@OK()]
INFO [@CTLEXISTS(Brenvik Frozen, button:Yes)] [@OK()]
INFO went on
VLT
    expect_text "the script's output" "$(cat out.txt)" $'[]\n[] []\nwent on'
    kill -CONT "$zenity"
    # Nothing was pressed: the dialog still stands.
    wait_published "Brenvik Frozen"
    ;;
switch)
    # Off at first; the first control command turns it on and says so, once.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:false >/dev/null
    expect_text "the switch before" "$(accessibility_enabled)" "false"
    run_script <<'VLT'
INFO [@CTLEXISTS(No Such Window At All, button:Yes)]
INFO [@CTLEXISTS(No Such Window Either, button:Yes)]
VLT
    expect_text "the switch after" "$(accessibility_enabled)" "true"
    expect_text "what was said" "$(grep -c 'turned it on' err.txt)" "1"
    run_script <<'VLT'
INFO [@CTLEXISTS(No Such Window At All, button:Yes)]
VLT
    expect_text "what was said when it was on" "$(grep -c 'turned it on' err.txt || true)" "0"
    ;;
run-env)
    # RUN gives the programs it starts Qt's accessibility; a value set before is kept.
    printf '#!/bin/sh\nprintenv QT_LINUX_ACCESSIBILITY_ALWAYS_ON >"%s/$1"\n' "$work" >env.sh
    chmod +x env.sh
    run_script <<VLT
RUN $work/env.sh fresh.txt, WAIT
REM the run waits for the program on the line before
VLT
    expect_text "the started program's variable" "$(cat fresh.txt)" "1"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 timeout 30 "$vlt" script.vlt >out.txt 2>err.txt ||
        fail "vlt failed: $(cat err.txt)"
    expect_text "a variable set before" "$(cat fresh.txt)" "0"
    ;;
*)
    fail "no such test"
    ;;
esac
echo "ok ($test)"
