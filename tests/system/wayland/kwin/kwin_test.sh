#!/usr/bin/env bash
# System tests of windows and the clipboard on KDE Plasma: vlt runs scripts on the headless KWin
# of with-kwin against a small Qt client (kwin_test_client). What happened is read back through
# the client's log and through a KWin script of the test's own, loaded with gdbus, which prints
# the windows' frames into KWin's log; the tested code uses neither.
#
#   kwin_test.sh TEST VLT CLIENT [VELTRA]
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 client=$3 veltra=${4:-}
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/wayland/kwin/with-kwin}/test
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

# wait_for, expect_text
source "$(dirname "${BASH_SOURCE[0]}")/../../common.sh"

# KWin's view of the windows, one line each:
# "CAPTION|X Y WIDTH HEIGHT|active|minimized|kept above|on the task bar".
views() {
    # Each probe a name of its own: views runs in subshells, which share no counter.
    local name=brenvik-test-probe-$(date +%s%N)
    cat >"$work/$name.js" <<JS
var list = workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var c = list[i], g = c.frameGeometry;
    print("$name " + c.caption + "|" + g.x + " " + g.y + " " + g.width + " " + g.height + "|" +
          (c === workspace.activeClient) + "|" + c.minimized + "|" + c.keepAbove + "|" +
          !c.skipTaskbar);
}
print("$name end");
JS
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript \
        "$work/$name.js" "$name" >/dev/null
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start >/dev/null
    wait_for grep -q "$name end" "$BRENVIK_DESKTOP_WORK/kwin.log" || fail "the probe did not run"
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript \
        "$name" >/dev/null
    grep "^js: $name " "$BRENVIK_DESKTOP_WORK/kwin.log" | grep -v " end$" | sed "s/^js: $name //"
}
view_of() { views | grep "^$1|" || true; }
field() { view_of "$1" | cut -d'|' -f"$2"; }
script_loaded() {
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.isScriptLoaded "$1"
}
is_active() { [ "$(field "$1" 3)" == true ]; }

# Starts the client with windows of the titles given and waits until it is ready.
start_client() {
    "$client" "$work/client.log" "$@" >>"$work/client.out" 2>&1 &
    clients+=($!)
    wait_for grep -qs "^ready" "$work/client.log" || fail "the client did not come up: $(cat "$work/client.out")"
}

run_script() {
    local expected=${1:-0}
    cat >script.vlt
    local status=0
    timeout 60 "$vlt" script.vlt >out.txt 2>err.txt || status=$?
    [ $status -eq "$expected" ] ||
        fail "vlt exited with $status, not $expected:"$'\n'"$(cat err.txt)"
}

case $test in
windows)
    start_client Alpha Beta
    wait_for is_active Beta || fail "Beta is not active: $(views)"
    # Found by the beginning of the title, in either case; ACTIVATE gives Alpha the focus.
    run_script <<'EOF2'
INFO @WINEXISTS(alp)|@WINEXISTS(BETA)|@WINEXISTS(Gamma)
WINDOW ACTIVATE,alp
INFO ok=@OK()
EOF2
    expect_text "the output" "$(cat out.txt)" "1|1|
ok=1"
    expect_text "the lines on standard error" "$(cat err.txt)" ""
    is_active Alpha || fail "Alpha is not active: $(views)"
    wait_for grep -qx "active Alpha" client.log || fail "Alpha's client was not told: $(cat client.log)"
    # Moved and sized: the frame, as KWin gives it, decorations included.
    run_script <<'EOF2'
WINDOW POSITION,alpha,40,30,500,350
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
WINDOW POSITION,alpha,-1,-1,420,300
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
EOF2
    expect_text "the frames" "$(cat out.txt)" "30 40 500 350
30 40 420 300"
    expect_text "KWin's frame" "$(field Alpha 2)" "30 40 420 300"
    # Minimised and shown again.
    run_script <<'EOF2'
WINDOW ICONIZE,alpha
INFO ok=@OK()
EOF2
    expect_text "KWin's minimised" "$(field Alpha 4)" "true"
    echo 'WINDOW NORMAL,alpha' | run_script
    expect_text "KWin's minimised" "$(field Alpha 4)" "false"
    is_active Alpha || fail "Alpha is not active after NORMAL: $(views)"
    # Hidden: minimised and off the task bar, still found; ACTIVATE brings it back.
    run_script <<'EOF2'
WINDOW HIDE,alpha
INFO hidden=@WINEXISTS(alpha)
EOF2
    expect_text "the output" "$(cat out.txt)" "hidden=1"
    expect_text "KWin's minimised and task bar" "$(field Alpha 4-6 | cut -d'|' -f1,3)" "true|false"
    echo 'WINDOW ACTIVATE,alpha' | run_script
    expect_text "KWin's minimised and task bar" "$(field Alpha 4-6 | cut -d'|' -f1,3)" "false|true"
    is_active Alpha || fail "Alpha is not active after ACTIVATE: $(views)"
    # Maximised, then kept above the others.
    echo 'WINDOW MAXIMIZE,beta' | run_script
    wait_for test "$(field Beta 2)" == "0 0 1280 1024" || fail "MAXIMIZE: $(views)"
    is_active Beta || fail "Beta is not active after MAXIMIZE: $(views)"
    echo 'WINDOW ONTOP,alpha' | run_script
    expect_text "KWin's kept above" "$(field Alpha 5)" "true"
    expect_text "Beta kept above" "$(field Beta 5)" "false"
    # CLOSE closes the window in its program, and it is found no more. (This run is started
    # without timeout, so that its process id names the script it loaded into KWin; ctest's
    # time-out bounds it.)
    printf 'WINDOW CLOSE,beta\nINFO @OK() gone=@WINEXISTS(beta)\n' >script.vlt
    "$vlt" script.vlt >out.txt 2>err.txt &
    run=$!
    wait "$run" || fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "1 gone="
    grep -qx "closed Beta" client.log || fail "Beta was not closed: $(cat client.log)"
    [ -z "$(view_of Beta)" ] || fail "KWin still lists Beta"
    # The script that served the run went from KWin with it.
    expect_text "the run's script loaded" "$(script_loaded "brenvik-$run")" "(false,)"
    # The object that takes the script's calls takes them from KWin only: another connection's
    # call is refused, while the run waits. (A Stop during WAIT takes effect after the line that
    # follows it, hence "the end".)
    printf 'INFO @WINEXISTS(alpha)\nWAIT 60\nINFO the end\nINFO not stopped\n' >script.vlt
    "$vlt" script.vlt >out.txt 2>err.txt </dev/null &
    run=$!
    wait_for grep -qx 1 out.txt || fail "the waiting run did not find Alpha: $(cat err.txt)"
    name=
    for n in $(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
        owner=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.GetConnectionUnixProcessID "$n" 2>/dev/null || true)
        [ "$owner" == "(uint32 $run,)" ] && name=$n
    done
    [ -n "$name" ] || fail "the run has no connection on the bus"
    refused=$(gdbus call --session -d "$name" -o /org/brenvik/KWinScript \
        -m org.brenvik.KWinScript.Next '{"op":"list"}' 2>&1 || true)
    grep -q "AccessDenied" <<<"$refused" || fail "a call from elsewhere was answered: $refused"
    kill -INT "$run"
    status=0
    wait "$run" || status=$?
    [ $status -eq 254 ] && ! grep -q "not stopped" out.txt || fail "the run was not stopped: $status"
    expect_text "the stopped run's script loaded" "$(script_loaded "brenvik-$run")" "(false,)"
    ;;

run-show)
    # RUNZ minimises the program's first window, RUNM maximises it: KWin's script does it when
    # the window of that process opens. vlt waits until the window is there, so that the run
    # (and the script) is not over before.
    for command in RUNZ RUNM; do
        title=Started$command
        printf '%s %s %s %s\n:wait\nIF @NOT(@WINEXISTS(%s))\n  WAIT 0.1\n  GOTO wait\nEND\nINFO ok\n' \
            "$command" "$client" "$work/$title.log" "$title" "$title" >script.vlt
        timeout 60 "$vlt" script.vlt >out.txt 2>err.txt || fail "$command: vlt failed: $(cat err.txt)"
        expect_text "$command: the output" "$(cat out.txt)" "ok"
        clients+=("$(sed -n 's/^ready //p' "$work/$title.log")")
    done
    # Minimised; maximised to the whole screen (KWin's virtual output has no panel).
    wait_for test "$(field StartedRUNZ 4)" == true || fail "RUNZ: $(views)"
    wait_for test "$(field StartedRUNM 2)" == "0 0 1280 1024" || fail "RUNM: $(views)"
    expect_text "RUNM's window minimised" "$(field StartedRUNM 4)" "false"
    ;;

keys)
    # Typed through KWin's fake input (vlt is trusted by its desktop entry) into the active
    # window: letters, digits and the signs of the layout, with and without Shift, and Enter,
    # which ends the line in the client's edit.
    start_client Alpha Beta
    text='Hello World 123 ~{}|#$ <>?!'
    printf 'WINDOW SEND,alpha,%s@CR()\nINFO ok=@OK()\n' "$text" | run_script
    expect_text "the output" "$(cat out.txt)" "ok=1"
    wait_for grep -q "^Alpha: " client.log || fail "no line arrived: $(cat client.log)"
    expect_text "the line typed" "$(grep '^Alpha: ' client.log)" "Alpha: $text"
    # Ctrl+A selects the edit's text, which the next letter replaces; Shift, held by the key
    # text, gives the shifted letters.
    echo 'WINDOW SEND,beta,gone@CTRL(a)@SHIFT(abc)d@CR()' | run_script
    wait_for grep -q "^Beta: " client.log || fail "no line arrived: $(cat client.log)"
    expect_text "the modifier line" "$(grep '^Beta: ' client.log)" "Beta: ABCd"
    # A character that no key of the layout types is left out; the rest arrives.
    printf 'WINDOW SEND,alpha,a日b@CR()\nINFO ok=@OK()\n' | run_script
    wait_for test "$(grep -c '^Alpha: ' client.log)" -ge 2 || fail "no line arrived: $(cat client.log)"
    expect_text "the line without its CJK" "$(grep '^Alpha: ' client.log | sed -n 2p)" "Alpha: ab"
    ;;

veltra)
    # The same through veltra's unattended run, which has Qt's event loop of its own: found,
    # activated, moved, sized and typed into; what the script saw goes to a file.
    start_client Alpha Beta
    cat >script.vlt <<'EOF2'
WINDOW ACTIVATE,alpha
WINDOW POSITION,alpha,50,60,450,320
WINDOW SEND,alpha,from veltra@CR()
LIST 1, CREATE
LIST 1, ADD, @OK() @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
LIST 1, SAVEFILE, result
EOF2
    timeout 60 "$veltra" script.vlt >out.txt 2>err.txt || fail "veltra failed: $(cat err.txt)"
    expect_text "what the script saw" "$(tr -d '\r' <result)" "1 60 50 450 320"
    expect_text "KWin's frame" "$(field Alpha 2)" "60 50 450 320"
    wait_for grep -q "^Alpha: " client.log || fail "no line arrived: $(cat client.log)"
    expect_text "the line typed" "$(grep '^Alpha: ' client.log)" "Alpha: from veltra"
    ;;

clipboard)
    text='Grüße € 日本語 😀'
    printf 'CLIPBOARD APPEND,%s\nINFO ok=@OK()\n' "$text" | run_script
    expect_text "the output" "$(cat out.txt)" "ok=1"
    expect_text "the pasted text" "$(timeout 10 wl-paste -n)" "$text"
    timeout 10 wl-copy -- 'Ωmega 中文'
    echo 'INFO [@CLIPBRD()]' | run_script
    expect_text "the clipboard read" "$(cat out.txt)" "[Ωmega 中文]"
    ;;

version)
    "$vlt" --version >out.txt
    grep -qx '  windows: kwin (scripting over D-Bus)' out.txt || fail "$(cat out.txt)"
    grep -qx '  moving and sizing: kwin (scripting over D-Bus)' out.txt || fail "$(cat out.txt)"
    grep -qx '  keys: kwin (org_kde_kwin_fake_input)' out.txt || fail "$(cat out.txt)"
    grep -qx '  clipboard: wayland (zwlr_data_control_manager_v1)' out.txt || fail "$(cat out.txt)"
    # Without the fake input (a program whose desktop entry does not ask for it): no keys, said
    # in one line however often they are typed; the windows are still found.
    BRENVIK_WAYLAND_IGNORE=org_kde_kwin_fake_input "$vlt" --version >out.txt
    grep -qx '  keys: none' out.txt || fail "$(cat out.txt)"
    start_client Alpha
    printf 'WINDOW SEND,alpha,x\nINFO a=@OK()\nWINDOW SEND,alpha,y\nINFO b=@OK()@WINEXISTS(alpha)\n' >script.vlt
    BRENVIK_WAYLAND_IGNORE=org_kde_kwin_fake_input timeout 60 "$vlt" script.vlt >out.txt 2>err.txt ||
        fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "a=
b=1"
    expect_text "the lines on standard error" "$(wc -l <err.txt)" 1
    grep -q "no keys can be typed on this desktop (KDE): KWin offers its fake input" err.txt ||
        fail "$(cat err.txt)"
    # Without KWin on the bus: no window list, said in one line however often it is asked for.
    DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus run_script <<'EOF2'
INFO a=@WINEXISTS(alpha)@OK()
WINDOW ACTIVATE,alpha
INFO b=@OK()
EOF2
    expect_text "the output" "$(cat out.txt)" "a=1
b="
    expect_text "the lines on standard error" "$(wc -l <err.txt)" 1
    grep -q "no window can be found on this desktop (KDE)" err.txt || fail "$(cat err.txt)"
    ;;

*)
    fail "no such test"
    ;;
esac
