#!/usr/bin/env bash
# System tests of windows, keys, the clipboard and the screen on a Wayland compositor: vlt runs
# scripts on the headless sway of with-sway against foot, a real Wayland terminal. What arrived
# is read back through the terminal's program (cat writes the lines typed into a file) and
# through sway's own IPC and wl-clipboard, which the tested code does not use.
#
#   wayland_test.sh TEST VLT [VELTRA [PROBE_CHECK]]
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 veltra=${3:-} probe_check=${4:-}
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/wayland/with-sway}/wayland
mkdir -p "$work"
cd "$work"

clients=()
cleanup() {
    for p in "${clients[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# sway's view of its windows, one JSON object a line: con id, pid, title, frame, focus, place.
views() {
    swaymsg -t get_tree | jq -c '
        .. | objects | select(.type == "workspace") | .name as $ws |
        .. | objects | select(.pid? != null) |
        {id, pid, name, focused, ws: $ws,
         frame: [.deco_rect.x, .deco_rect.y, .rect.width, (.rect.height + .deco_rect.height)]}'
}
view_of() { views | jq -c --arg n "$1" 'select(.name == $n)'; }
has_view() { [ -n "$(view_of "$1")" ]; }
# frame_is TITLE FRAME: sway's frame of the window is FRAME ("[x,y,width,height]"). sway shows a
# new size once the program has drawn it, which may be after the script has ended.
frame_is() { [ "$(view_of "$1" | jq -c .frame)" == "$2" ]; }

# Starts foot titled $1 running the shell command $2, and waits until sway shows its window.
start_foot() {
    foot --title="$1" sh -c "$2" >>"$work/foot.log" 2>&1 &
    clients+=($!)
    wait_for has_view "$1" || fail "foot '$1' did not come up"
}

# Runs a script (from standard input) with vlt, keeping its output in out.txt and err.txt; the
# expected exit status may be given (0 by default).
run_script() {
    local expected=${1:-0}
    cat >script.vlt
    local status=0
    timeout 60 "$vlt" script.vlt >out.txt 2>err.txt || status=$?
    [ $status -eq "$expected" ] ||
        fail "vlt exited with $status, not $expected:"$'\n'"$(cat err.txt)"
}

# Starts the GTK 3 window of gtk_client.py titled $1, logging what it receives to $2, and waits
# until it has its text view focused.
start_gtk() {
    GDK_BACKEND=wayland /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gtk_client.py" "$1" \
        "$work/$2" >>"$work/gtk.log" 2>&1 &
    clients+=($!)
    wait_for grep -qx ready "$work/$2" 2>/dev/null ||
        fail "the GTK window '$1' did not come up: $(tail -5 "$work/gtk.log")"
}

lines_in() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ]; }

case $test in
keys-us | keys-de)
    # Four scripts, accents, the euro sign, CJK and two emoji, typed by twenty runs of vlt,
    # each with a keyboard of its own: every line arrives byte for byte, its first key too.
    text='Grüße Ça déjà € Ελληνικά Привет 日本語 😀👍 ~{}|#$'
    start_foot Typist "exec cat > '$work/typed.txt'"
    printf 'WINDOW SEND,Typist,%s@CR()\nINFO ok=@OK()\n' "$text" >keys.vlt
    for run in $(seq 1 20); do
        status=0
        timeout 60 "$vlt" keys.vlt >out.txt 2>err.txt || status=$?
        [ $status -eq 0 ] || fail "run $run: vlt exited with $status: $(cat err.txt)"
        expect_text "run $run's output" "$(cat out.txt)" "ok=1"
        wait_for lines_in typed.txt "$run" || fail "run $run: no line arrived: $(od -c typed.txt | tail -5; cat "$work/foot.log" | tail -5)"
        expect_text "line $run" "$(sed -n "${run}p" typed.txt)" "$text"
    done
    # Ctrl+U (a terminal's "erase the line") takes back what was typed before it; Shift, held
    # by the key text, gives the shifted letters, and is let go after them.
    run_script <<'EOF2'
WINDOW SEND,Typist,gone@CTRL(u)@SHIFT(abc)d@CR()
EOF2
    wait_for lines_in typed.txt 21 || fail "the modifier line did not arrive"
    expect_text "the modifier line" "$(sed -n 21p typed.txt)" "ABCd"
    ;;

windows)
    start_foot Alpha "exec sleep 600"
    start_foot Beta "exec cat > '$work/beta.txt'"
    # The window opened last has the focus; ACTIVATE gives it to the other, found by the
    # beginning of its title, in either case.
    expect_text "Beta's focus" "$(view_of Beta | jq .focused)" "true"
    run_script <<'EOF2'
INFO @WINEXISTS(alp)|@WINEXISTS(BETA)|@WINEXISTS(Gamma)
WINDOW ACTIVATE,alp
INFO ok=@OK()
EOF2
    expect_text "the output" "$(cat out.txt)" "1|1|
ok=1"
    expect_text "Alpha's focus" "$(view_of Alpha | jq .focused)" "true"
    # Moved and sized: the frame holds the title bar, as sway draws it.
    run_script <<'EOF2'
WINDOW POSITION,alpha,40,30,500,350
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
WINDOW POSITION,alpha,-1,-1,420,300
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
EOF2
    expect_text "the frames" "$(cat out.txt)" "30 40 500 350
30 40 420 300"
    wait_for frame_is Alpha "[30,40,420,300]" ||
        expect_text "sway's frame" "$(view_of Alpha | jq -c .frame)" "[30,40,420,300]"
    # Hidden: on sway's scratchpad, still found; NORMAL shows it again.
    run_script <<'EOF2'
WINDOW HIDE,alpha
INFO hidden=@WINEXISTS(alpha)
EOF2
    expect_text "the output" "$(cat out.txt)" "hidden=1"
    expect_text "Alpha's workspace" "$(view_of Alpha | jq -r .ws)" "__i3_scratch"
    echo 'WINDOW NORMAL,alpha' | run_script
    [ "$(view_of Alpha | jq -r .ws)" != "__i3_scratch" ] || fail "still hidden after NORMAL"
    expect_text "Alpha's focus" "$(view_of Alpha | jq .focused)" "true"
    # sway does not minimise: the window stays where it is and the script goes on.
    run_script <<'EOF2'
WINDOW ICONIZE,alpha
INFO ok=@OK() there=@WINEXISTS(alpha)
EOF2
    expect_text "the output" "$(cat out.txt)" "ok=1 there=1"
    # Keys go to the window activated, and CLOSE ends its program.
    echo 'WINDOW SEND,beta,into beta@CR()' | run_script
    wait_for grep -qx "into beta" beta.txt || fail "Beta's keys are: $(cat beta.txt)"
    run_script <<'EOF2'
WINDOW CLOSE,beta
INFO @OK() gone=@WINEXISTS(beta)
EOF2
    expect_text "the output" "$(cat out.txt)" "1 gone="
    wait_for bash -c "! kill -0 ${clients[1]} 2>/dev/null" || fail "Beta's foot still runs"
    ;;

gtk)
    # A GTK 3 window, a toolkit's text view rather than a terminal: found, typed into (every
    # script, emoji, Enter, Shift, the cursor keys), closed.
    start_gtk "Gtk Notes" notes.log
    start_foot Other "exec sleep 600"
    text='Grüße Ça déjà € Ελληνικά Привет 日本語 😀👍 ~{}|#$'
    printf 'INFO @WINEXISTS(gtk n)\nWINDOW SEND,gtk n,%s@CR()@SHIFT(ab)c@KEY(LEFT)@KEY(LEFT)x\nINFO ok=@OK()\n' \
        "$text" | run_script
    expect_text "the output" "$(cat out.txt)" "1
ok=1"
    wait_for grep -q "x$" notes.log || fail "the keys did not arrive: $(cat notes.log)"
    expect_text "what the view received" "$(tail -n +2 notes.log)" "$text
ABcx"
    expect_text "the view's text" "$(cat notes.log.text)" "$text
AxBc"
    expect_text "GTK's focus" "$(view_of "Gtk Notes" | jq .focused)" "true"
    run_script <<'EOF2'
WINDOW CLOSE,gtk n
INFO @OK() gone=@WINEXISTS(gtk n)
EOF2
    expect_text "the output" "$(cat out.txt)" "1 gone="
    wait_for grep -qx closed notes.log || fail "the GTK window was not asked to close"
    ;;

xwayland)
    # An X11 program under sway's XWayland (GTK on its X11 backend) is in the compositor's window
    # list like any other: found, typed into through the same virtual keyboard, placed, closed.
    GDK_BACKEND=x11 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gtk_client.py" "X Notes" \
        "$work/x.log" >>"$work/gtk.log" 2>&1 &
    clients+=($!)
    wait_for grep -qx ready x.log 2>/dev/null || fail "the X11 window did not come up: $(tail -5 gtk.log)"
    expect_text "the window's shell" \
        "$(swaymsg -t get_tree | jq -r '.. | objects | select(.name? == "X Notes") | .shell')" xwayland
    text='Grüße Ça € Ελληνικά 日本語 😀 ~{}|'
    run_script <<EOF2
INFO @WINEXISTS(x no)
WINDOW SEND,x no,$text@CR()@SHIFT(ab)c
WINDOW POSITION,x no,40,30,500,350
INFO @WINPOS(x no,left) @WINPOS(x no,top) @WINPOS(x no,width) @WINPOS(x no,height)
EOF2
    expect_text "the output" "$(cat out.txt)" "1
30 40 500 350"
    wait_for frame_is "X Notes" "[30,40,500,350]" ||
        expect_text "sway's frame" "$(view_of "X Notes" | jq -c .frame)" "[30,40,500,350]"
    wait_for grep -q "c$" x.log || fail "the keys did not arrive: $(cat x.log)"
    expect_text "what the X11 window received" "$(cat x.log.text)" "$text
ABc"
    echo 'WINDOW CLOSE,x no' | run_script
    wait_for grep -qx closed x.log || fail "the X11 window was not asked to close"
    ;;

waits)
    # The window waits end on the compositor's news of its windows: a window that comes, one
    # renamed, one activated, one closed, each while vlt waits (it says "waiting" first); one that
    # never comes ends the wait at its time-out with @OK() empty, and Ctrl+C ends a wait that has
    # none.
    start_foot Alpha "exec sleep 600"
    start_foot Beta "exec sleep 600"
    # wait_in SCRIPT LINE...: starts vlt on the script's lines in the background ($running).
    wait_in() {
        printf '%s\n' "INFO waiting" "$@" >wait.vlt
        timeout 60 "$vlt" wait.vlt >out.txt 2>err.txt &
        running=$!
        wait_for grep -qx waiting out.txt || fail "vlt did not start waiting: $(cat err.txt)"
    }
    ended() {
        wait "$running" || fail "vlt failed: $(cat err.txt)"
        expect_text "the output" "$(tail -n +2 out.txt)" "$1"
    }
    wait_in "WINDOW WAIT,Gamma,30" "INFO came=@OK() @WINEXISTS(gamma)"
    start_foot Gamma "exec sleep 600"
    ended "came=1 1"
    wait_in "WINDOW WAIT,Renamed,30" "INFO renamed=@OK()"
    foot --title=Before sh -c "sleep 0.3; printf '\033]2;Renamed\007'; exec sleep 600" >>"$work/foot.log" 2>&1 &
    clients+=($!)
    ended "renamed=1"
    wait_in "WINDOW WAITACTIVE,Alpha,30" "INFO active=@OK()"
    swaymsg '[title="^Alpha$"] focus' >/dev/null
    ended "active=1"
    wait_in "WINDOW WAITCLOSE,Beta,30" "INFO closed=@OK() gone=@WINEXISTS(beta)"
    swaymsg '[title="^Beta$"] kill' >/dev/null
    ended "closed=1 gone="
    run_script <<'EOF2'
WINDOW WAIT,Never shown,0.3
INFO never=@OK()
WINDOW WAITCLOSE,Alpha,0.3
INFO still=@OK()
WINDOW WAITACTIVE,Gamma,0.3
INFO inactive=@OK()
EOF2
    expect_text "the output" "$(cat out.txt)" "never=
still=
inactive="
    # The same in veltra, run unattended: its event loop hears the window list too.
    cat >veltra-wait.vlt <<'EOF2'
LIST 1, CREATE
LIST 1, ADD, waiting
LIST 1, SAVEFILE, veltra-waiting
WINDOW WAIT,Delta,30
LIST 1, CLEAR
LIST 1, ADD, came=@OK()
LIST 1, SAVEFILE, veltra-result
EOF2
    timeout 60 "$veltra" veltra-wait.vlt >veltra-out.txt 2>veltra-err.txt &
    veltra_run=$!
    wait_for test -s veltra-waiting || fail "veltra did not start: $(cat veltra-err.txt)"
    start_foot Delta "exec sleep 600"
    wait "$veltra_run" || fail "veltra failed: $(cat veltra-err.txt)"
    expect_text "veltra's wait" "$(tr -d '\r' <veltra-result)" "came=1"
    wait_in "WINDOW WAIT,Never shown" "INFO not reached"
    kill -INT "$running"
    status=0
    wait "$running" || status=$?
    expect_text "vlt's exit status after Ctrl+C" "$status" 254
    ;;

pixels-1 | pixels-2)
    # @PIXEL through the compositor's screen copies, in the logical units of @WINPOS on a scaled
    # output too; WAITCOLOR ends when the window repaints in its colour (told by the compositor's
    # copies at repaints), or at its time-out.
    GDK_BACKEND=wayland /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/colour_window.py" Colour \
        20C040 C02040 "$work/colour.log" >>"$work/gtk.log" 2>&1 &
    clients+=($!)
    wait_for grep -qx ready colour.log 2>/dev/null || fail "the colour window did not come up"
    # The window's first frame reaches the screen a moment after the client has drawn it (sway
    # shows a new tiled window once its layout settles): the first wait is for that frame.
    printf '%s\n' "WINDOW WAITCOLOR,colour,100,100,20C040,30" "INFO first=@OK()" \
        "INFO @PIXEL(@SUM(@WINPOS(colour,top),100),@SUM(@WINPOS(colour,left),100)) ok=@OK()" \
        "INFO off=@PIXEL(5000,5000) ok=@OK()" "INFO waiting" \
        "WINDOW WAITCOLOR,colour,100,100,C02040,30" \
        "INFO came=@OK() @PIXEL(@SUM(@WINPOS(colour,top),100),@SUM(@WINPOS(colour,left),100))" \
        "WINDOW WAITCOLOR,colour,100,100,123456,0.3" "INFO never=@OK()" >pixels.vlt
    timeout 60 "$vlt" pixels.vlt >out.txt 2>err.txt &
    running=$!
    wait_for grep -qx waiting out.txt || fail "vlt did not start waiting: $(cat err.txt)"
    kill -USR1 "$(cat colour.log.pid)"
    wait "$running" || fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "first=1
20C040 ok=1
off= ok=
waiting
came=1 C02040
never="
    ;;

spy)
    # The Window Spy's facts on Wayland: title, application id, process and frame of the active
    # window and of the front-most window of another program (no client knows where the mouse is).
    start_foot Spied "exec sleep 600"
    start_foot Active "exec sleep 600"
    "$probe_check" >out.txt
    frame_of() { view_of "$1" | jq -r '.frame | "\(.[1]),\(.[0]),\(.[2]),\(.[3])"'; }
    expect_text "the probe's facts" "$(cat out.txt)" "Active|foot|$(view_of Active | jq .pid)|$(frame_of Active)
Active|foot|$(view_of Active | jq .pid)|$(frame_of Active)
no pointer"
    swaymsg '[title="^Spied$"] focus' >/dev/null
    "$probe_check" >out.txt
    expect_text "the active window" "$(sed -n 2p out.txt)" \
        "Spied|foot|$(view_of Spied | jq .pid)|$(frame_of Spied)"
    ;;

hotkey)
    # sway offers a program no global keys: HOTKEY SET fails through @OK() with one line, and the
    # run goes on.
    run_script <<'EOF2'
HOTKEY SET,stamp,Ctrl+Alt+D
INFO ok=@OK()
HOTKEY CLEAR
INFO done
EOF2
    expect_text "the output" "$(cat out.txt)" "ok=
done"
    expect_text "the lines on standard error" "$(wc -l <err.txt)" 1
    grep -q "this desktop gives programs no global hotkeys: Ctrl+Alt+D is not taken" err.txt ||
        fail "$(cat err.txt)"
    ;;

run-max)
    # sway neither maximises nor minimises: RUNM and RUNZ start the program (@OK() is 1), and its
    # window stays tiled on the workspace, neither full screen nor put away, where RUNH's goes to
    # the scratchpad. vlt goes on until the test has seen all three windows.
    cat >script.vlt <<'EOF2'
RUNM foot --title=Maximised sleep 600
INFO m=@OK()
RUNZ foot --title=Minimised sleep 600
INFO z=@OK()
RUNH foot --title=Hidden sleep 600
:wait
IF @NOT(@WINEXISTS(Run-show done))
  WAIT 1
  GOTO wait
END
EOF2
    timeout 60 "$vlt" script.vlt >out.txt 2>err.txt &
    running=$!
    for title in Maximised Minimised Hidden; do
        wait_for has_view "$title" || fail "$title: no window: $(cat err.txt)"
        clients+=("$(view_of "$title" | jq .pid)")
    done
    in_scratchpad() { [ "$(view_of Hidden | jq -r .ws)" == __i3_scratch ]; }
    wait_for in_scratchpad || fail "RUNH's window was not hidden: $(view_of Hidden)"
    for title in Maximised Minimised; do
        expect_text "$title's workspace" "$(view_of "$title" | jq -r .ws)" 1
        expect_text "$title full screen" \
            "$(swaymsg -t get_tree | jq --arg n "$title" '.. | objects | select(.name? == $n) | .fullscreen_mode')" 0
    done
    start_foot "Run-show done" "exec sleep 600"
    wait "$running" || fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "m=1
z=1"
    ;;

own-windows)
    # The script's own dialogs are found by their title on the line after CREATEDLG (the
    # compositor lists a window a moment after the toolkit shows it), activated, and found no
    # more on the line after DIALOG CLOSE; a second dialog of the same title is the new one.
    run_script <<'EOF2'
WINDOW CREATEDLG, Order, -1, -1, 260, 180, TEXT(T1;12;10;;;Name:), EDIT(NAME;10;60;150), OK, CANCEL
INFO shown=@WINEXISTS(Order) @GREATER(@WINPOS(Order,width),100)
WINDOW ACTIVATE,Order
INFO active=@OK()
DIALOG CLOSE
INFO closed=@WINEXISTS(Order)
WINDOW CREATEDLG, Order, -1, -1, 300, 200, OK
INFO again=@WINEXISTS(Order)
DIALOG CLOSE
INFO closed=@WINEXISTS(Order)
EOF2
    expect_text "the output" "$(cat out.txt)" "shown=1 1
active=1
closed=
again=1
closed="
    ;;

run-show)
    # RUNH hides the program's first window: found among the windows of its process (sway's
    # tree gives the process), sent to the scratchpad. vlt goes on until the test has seen it
    # there (a window titled "Run-show done" appears): the end of the program drops the show
    # commands still pending.
    cat >script.vlt <<'EOF2'
RUNH foot --title=Started sleep 600
INFO ok=@OK()
:wait
IF @NOT(@WINEXISTS(Run-show done))
  WAIT 1
  GOTO wait
END
INFO hidden=@WINEXISTS(Started)
EOF2
    timeout 60 "$vlt" script.vlt >out.txt 2>err.txt &
    running=$!
    wait_for has_view Started || fail "the program's window did not come up"
    clients+=("$(view_of Started | jq .pid)")
    in_scratchpad() { [ "$(view_of Started | jq -r .ws)" == __i3_scratch ]; }
    wait_for in_scratchpad || fail "the first window was not hidden: $(view_of Started)"
    start_foot "Run-show done" "exec sleep 600"
    wait "$running" || fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "ok=1
hidden=1"
    ;;

dialog-vlt | dialog-veltra)
    # A script's dialog is a Wayland window of its own (Qt's Wayland platform), found by its
    # title: another run types a name into its edit field and Enter, which clicks OK, the
    # default button, and ends the first run's wait. The dialog's run is vlt's or veltra's
    # (unattended).
    program=$vlt
    [ "$test" == dialog-veltra ] && program=$veltra
    cat >dialog.vlt <<'EOF2'
WINDOW CREATEDLG, Order, -1, -1, 260, 180, TEXT(T1;12;10;;;Name:), EDIT(NAME;10;60;150), OK, CANCEL
WAIT EVENT
LIST 1, CREATE
LIST 1, ADD, @EVENT() @DLGTEXT(NAME)
LIST 1, SAVEFILE, result
DIALOG CLOSE
EOF2
    timeout 60 "$program" dialog.vlt >dialog-out.txt 2>dialog-err.txt &
    running=$!
    wait_for has_view Order || fail "the dialog did not come up: $(cat dialog-err.txt)"
    echo 'WINDOW SEND,Order,Ann Lée 日本@CR()' | run_script
    wait "$running" || fail "the dialog's run failed: $(cat dialog-err.txt)"
    expect_text "what the dialog's script saw" "$(tr -d '\r' <result)" "OKBUTTON Ann Lée 日本"
    ;;

boxes-veltra)
    # veltra's message box, input box and file dialog, run unattended, are Wayland windows (Qt's
    # Wayland platform) titled by the script's name, answered through vlt's keys: Yes by its
    # letter, a name typed over the default, a file's path typed into the file dialog.
    echo kept >"$work/chosen.txt"
    cat >boxes.vlt <<'EOF2'
%A = @ASK(Continue?)
%B = @INPUT(Your name?,Smith)
%F = @FILEDLG(*.txt,Pick one)
LIST 1, CREATE
LIST 1, ADD, [%A][%B][%F]
LIST 1, SAVEFILE, result
EOF2
    timeout 60 "$veltra" boxes.vlt >boxes-out.txt 2>boxes-err.txt &
    running=$!
    wait_for has_view boxes.vlt || fail "the message box did not come up: $(cat boxes-err.txt)"
    ask=$(view_of boxes.vlt | jq .id)
    echo 'WINDOW SEND,boxes.vlt,y' | run_script
    another_box() { [ -n "$(view_of boxes.vlt)" ] && [ "$(view_of boxes.vlt | jq .id)" != "$ask" ]; }
    wait_for another_box || fail "the input box did not come up: $(cat boxes-err.txt)"
    echo 'WINDOW SEND,boxes.vlt,Jöns 日本@CR()' | run_script
    wait_for has_view "Pick one" || fail "the file dialog did not come up: $(cat boxes-err.txt)"
    printf 'WINDOW SEND,Pick one,%s@CR()\n' "$work/chosen.txt" | run_script
    wait "$running" || fail "veltra failed: $(cat boxes-err.txt)"
    expect_text "what the script got" "$(tr -d '\r' <result)" "[1][Jöns 日本][$work/chosen.txt]"
    ;;

clipboard)
    text='Grüße € 日本語 😀'
    # Set by a run, kept after it: another program reads it.
    printf 'CLIPBOARD APPEND,%s\nINFO ok=@OK()\n' "$text" | run_script
    expect_text "the output" "$(cat out.txt)" "ok=1"
    expect_text "the pasted text" "$(timeout 10 wl-paste -n)" "$text"
    # Set by another program, read by a run, with no window of its own focused.
    timeout 10 wl-copy -- 'Ωmega 中文'
    echo 'INFO [@CLIPBRD()]' | run_script
    expect_text "the clipboard read" "$(cat out.txt)" "[Ωmega 中文]"
    # Emptied: no text for anyone.
    echo 'CLIPBOARD CLEAR' | run_script
    [ -z "$(timeout 10 wl-paste -n 2>/dev/null)" ] || fail "the clipboard still holds text"
    ;;

screen-1 | screen-2)
    # The desktop's size in logical pixels: the output's mode divided by its scale.
    scale=${test#screen-}
    run_script <<'EOF2'
INFO @SYSINFO(SCREENWIDTH)x@SYSINFO(SCREENHEIGHT) @SYSINFO(PIXPERIN) @SYSINFO(WINVER)
EOF2
    expect_text "the figures" "$(cat out.txt)" \
        "$((1280 / scale))x$((1024 / scale)) 96 $(pkg-config --modversion wayland-client | cut -d. -f1,2)"
    ;;

missing)
    # Without a capability the script goes on, @OK() is false, and one line names what is
    # missing, however often it is asked for.
    start_foot Alpha "exec sleep 600"
    declare -A scripts=(
        [zwlr_foreign_toplevel_manager_v1]='WINDOW ACTIVATE,alpha
INFO a=@OK()
WINDOW ACTIVATE,alpha
INFO b=@OK()@WINEXISTS(alpha)'
        [zwp_virtual_keyboard_manager_v1]='WINDOW SEND,alpha,x
INFO a=@OK()
WINDOW SEND,alpha,y
INFO b=@OK()@WINEXISTS(alpha)'
        [zwlr_data_control_manager_v1]='CLIPBOARD APPEND,x
INFO a=@OK()
CLIPBOARD APPEND,y
INFO b=@OK()@CLIPBRD()')
    declare -A outputs=(
        [zwlr_foreign_toplevel_manager_v1]=$'a=\nb='
        [zwp_virtual_keyboard_manager_v1]=$'a=\nb=1'
        [zwlr_data_control_manager_v1]=$'a=\nb=')
    for interface in "${!scripts[@]}"; do
        printf '%s\nINFO done\n' "${scripts[$interface]}" >script.vlt
        status=0
        BRENVIK_WAYLAND_IGNORE=$interface timeout 60 "$vlt" script.vlt >out.txt 2>err.txt ||
            status=$?
        [ $status -eq 0 ] || fail "$interface: vlt exited with $status: $(cat err.txt)"
        expect_text "$interface: the output" "$(cat out.txt)" "${outputs[$interface]}"$'\ndone'
        expect_text "$interface: the lines on standard error" "$(wc -l <err.txt)" 1
        grep -q "on this desktop (sway): the compositor offers no $interface" err.txt ||
            fail "$interface: $(cat err.txt)"
    done
    ;;

version)
    "$vlt" --version >out.txt
    grep -qx '  windows: wayland (zwlr_foreign_toplevel_manager_v1)' out.txt || fail "$(cat out.txt)"
    grep -qx '  moving and sizing: sway [0-9.]* (IPC)' out.txt || fail "$(cat out.txt)"
    grep -qx '  keys: wayland (zwp_virtual_keyboard_manager_v1)' out.txt || fail "$(cat out.txt)"
    grep -qx '  clipboard: wayland (zwlr_data_control_manager_v1)' out.txt || fail "$(cat out.txt)"
    BRENVIK_WAYLAND_IGNORE=zwp_virtual_keyboard_manager_v1 SWAYSOCK= "$vlt" --version >out.txt
    grep -qx '  keys: none' out.txt || fail "$(cat out.txt)"
    grep -qx '  moving and sizing: none' out.txt || fail "$(cat out.txt)"
    # Where the session is X11 (DISPLAY, and no Wayland session said), X11's drivers.
    env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE DISPLAY=:99 "$vlt" --version >out.txt
    grep -qx '  keys: x11 (XTest)' out.txt || fail "$(cat out.txt)"
    ;;

*)
    fail "no such test"
    ;;
esac
