#!/usr/bin/env bash
# System tests of window control and keystrokes, run by vlt on the private desktop of
# with-desktop against the windows of the test client.
#
#   windows_test.sh TEST VLT CLIENT UNSERVED_DISPLAY
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 client=$3 unserved_display=${4:-}
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/windows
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

# Starts the client with a log and window titles, and waits until its windows are up.
start_client() {
    local log=$1
    shift
    local flags=()
    while [[ ${1:-} == --* ]]; do
        flags+=("$1")
        [ "$1" == --spare ] && flags+=("$2") && shift
        shift
    done
    "$client" "${flags[@]}" "$work/$log" "$@" &
    clients+=($!)
    wait_for grep -qx ready "$work/$log" 2>/dev/null || fail "the client did not come up"
}

# Runs a script (from standard input) with vlt and keeps what it prints in out.txt; the
# expected exit status may be given (0 by default), the script's arguments follow.
run_script() {
    local expected=${1:-0}
    shift || true
    cat >script.vlt
    local status=0
    timeout 30 "$vlt" script.vlt "$@" >out.txt 2>err.txt || status=$?
    [ $status -eq "$expected" ] ||
        fail "vlt exited with $status, not $expected:"$'\n'"$(cat err.txt)"
}

# The keys a client's log holds after its "ready" line.
keys_of() { tail -n +2 "$work/$1"; }

# The window titled exactly $1, waiting up to 5 s for it to have its title (a client says
# "ready" before the window manager has always seen its name); fails when none comes. Called
# as id=$(window_of TITLE), one to a line, so that the failure ends the test.
window_of() {
    local pattern id
    pattern=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    for _ in $(seq 1 100); do
        id=$(xdotool search --name "^${pattern}\$" 2>/dev/null | head -n1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    fail "no window titled '$1' appeared"
}

# The COUNT characters from the code point FIRST on, which take three bytes in UTF-8 each.
utf8_run() {
    local cp escapes=''
    for ((cp = $1; cp < $1 + $2; cp++)); do
        escapes+=$(printf '\\x%02x\\x%02x\\x%02x' $((0xe0 | cp >> 12)) \
            $((0x80 | (cp >> 6 & 0x3f))) $((0x80 | (cp & 0x3f))))
    done
    printf "$escapes"
}

# keymap FILE: the server's keyboard mapping, written to FILE.
keymap() {
    xkbcomp -xkb "$DISPLAY" "$1" 2>xkbcomp.err ||
        fail "xkbcomp could not read the mapping: $(cat xkbcomp.err)"
}

state_of() { xprop -id "$1" _NET_WM_STATE WM_STATE; }

# Whether the window manager names the window as the active one (never so for no window).
active_is() {
    [ -n "$1" ] || fail "active_is: no window given"
    xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x$' "$1")"
}

case $test in
helpers)
    # The helpers above fail when what they wait for never comes, rather than giving an empty
    # answer that a later check could take for "no window".
    if (window_of "Never shown" >/dev/null 2>&1); then
        fail "window_of answered for a window that never appeared"
    fi
    start_client a.log "Shown"
    [ "$(window_of Shown)" == "$(xdotool search --name '^Shown$' | head -n1)" ] ||
        fail "window_of did not find the window shown"
    if (active_is "" 2>/dev/null); then fail "active_is took no window for the active one"; fi
    ;;

lookup)
    long="Long$(printf 'x%.0s' $(seq 1 126))"  # 130 characters
    start_client a.log "Alpha One"
    start_client b.log "alpha two"
    start_client c.log "$long"
    # Prefixes without regard to case; the front-most of two matches; 126 characters of a
    # title take part, so a search text of 127 (%2 and one more "x") never matches. %1 is the
    # script's own name.
    run_script 0 "${long:0:126}" <<'EOF'
INFO @WINEXISTS(ALPHA)|@WINEXISTS(Alpha T)|@WINEXISTS(lpha)|@WINEXISTS(Alpha Three)
INFO 126=@WINEXISTS(%2)
INFO 127=@WINEXISTS(%2x)
WINDOW SEND,alpha,1
INFO ok=@OK()
WINDOW ACTIVATE,ALPHA ONE
WINDOW SEND,alpha,2
WINDOW SEND,Untitled,3
INFO ok=@OK()
EOF
    expect_text "the output" "$(cat out.txt)" "1|1||
126=1
127=
ok=1
ok="
    wait_for grep -q 2 a.log || fail "Alpha One got no key"
    expect_text "Alpha One's keys" "$(keys_of a.log)" "2"
    expect_text "alpha two's keys" "$(keys_of b.log)" "1"
    # TOP and END begin inside other entries of the sub-command table: error 14.
    for word in TOP END; do
        echo "WINDOW $word,alpha" | run_script 14
        grep -q "Invalid parameter to command" err.txt || fail "$word: $(cat err.txt)"
    done
    ;;

geometry)
    start_client g.log "Geometry"
    id=$(window_of Geometry)
    run_script 0 <<'EOF'
%W = @WINPOS(geo,WIDTH)
%H = @WINPOS(geo,HEIGHT)
WINDOW POSITION,geo,10
INFO @WINPOS(geo,left) @WINPOS(geo,top) @EQUAL(@WINPOS(geo,width),%W) @EQUAL(@WINPOS(geo,height),%H)
WINDOW POSITION,geo,-1,-1,300,200
INFO @WINPOS(geo,left) @WINPOS(geo,top) @WINPOS(geo,width) @WINPOS(geo,height)
WINDOW POSITION,geo,40,30,*,*
INFO @WINPOS(geo,left) @WINPOS(geo,top) @WINPOS(geo,width) @WINPOS(geo,height)
EOF
    expect_text "the frames" "$(cat out.txt)" "0 10 1 1
0 10 300 200
30 40 300 200"
    # The frame holds the window's inside: the geometry the client sees.
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    wait_for grep -qx "$((30 + l)) $((40 + t)) $((300 - l - r)) $((200 - t - b))" g.log.geometry ||
        fail "the client's geometry is $(cat g.log.geometry), frame extents $l $r $t $b"
    # The frame given to a hidden window is where it shows again, with NORMAL in the same run
    # and with ACTIVATE in a later one.
    run_script 0 <<'EOF'
WINDOW HIDE,geo
WINDOW POSITION,geo,60,50,280,180
INFO hidden @WINPOS(geo,left) @WINPOS(geo,top) @WINPOS(geo,width) @WINPOS(geo,height)
WINDOW NORMAL,geo
INFO shown @WINPOS(geo,left) @WINPOS(geo,top) @WINPOS(geo,width) @WINPOS(geo,height)
WINDOW HIDE,geo
WINDOW POSITION,geo,70,0,260,170
EOF
    expect_text "the frames" "$(cat out.txt)" "hidden 50 60 280 180
shown 50 60 280 180"
    echo 'WINDOW ACTIVATE,geo' | run_script
    xwininfo -id "$id" | grep -q "IsViewable" || fail "not shown again by ACTIVATE"
    wait_for grep -qx "$((0 + l)) $((70 + t)) $((260 - l - r)) $((170 - t - b))" g.log.geometry ||
        fail "the client's geometry is $(cat g.log.geometry), frame extents $l $r $t $b"
    ;;

vanish)
    # Every wait of the window commands ends when the window goes: against a window replaced
    # every 30 ms, ten rounds of commands take far less than the second each wait allows. A
    # wait that did not end with its window would cost about a minute for the sixty commands;
    # the bound, 20 s, is far above what they take on a loaded machine.
    start_client v.log --churn "Churning"
    start=$(date +%s%N)
    run_script 0 <<'EOF'
%I = 0
:again
WINDOW ACTIVATE,churning
WINDOW MAXIMIZE,churning
WINDOW NORMAL,churning
WINDOW POSITION,churning,10,10,200,150
WINDOW ONTOP,churning
WINDOW HIDE,churning
%I = @SUCC(%I)
IF @GREATER(10,%I)
  GOTO again
END
INFO done
EOF
    took=$((($(date +%s%N) - start) / 1000000))
    expect_text "the output" "$(cat out.txt)" "done"
    [ "$took" -lt 20000 ] || fail "sixty commands took $took ms"
    echo "sixty commands against vanishing windows: $took ms"
    ;;

states)
    start_client s.log "States"
    id=$(window_of States)
    echo "WINDOW ICONIZE,states" | run_script
    state_of "$id" | grep -q "Iconic" || fail "not minimised: $(state_of "$id")"
    echo "WINDOW ACTIVATE,states" | run_script
    state_of "$id" | grep -q "Normal" || fail "not restored: $(state_of "$id")"
    active_is "$id" || fail "not active after ACTIVATE"

    echo "WINDOW MAXIMIZE,states" | run_script
    state_of "$id" | grep -q "MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ\|MAXIMIZED_HORZ, _NET_WM_STATE_MAXIMIZED_VERT" ||
        fail "not maximised: $(state_of "$id")"
    echo "WINDOW NORMAL,states" | run_script
    state_of "$id" | grep -q "MAXIMIZED" && fail "still maximised: $(state_of "$id")"

    echo "WINDOW ONTOP,states" | run_script
    state_of "$id" | grep -q "_NET_WM_STATE_ABOVE" || fail "not on top: $(state_of "$id")"

    # A hidden window is still found, in the same run and by a later one, and NORMAL or
    # ACTIVATE shows it again.
    for show in NORMAL ACTIVATE; do
        run_script 0 <<'EOF'
WINDOW HIDE,states
INFO found=@WINEXISTS(states) ok=@OK()
EOF
        expect_text "the output" "$(cat out.txt)" "found=1 ok=1"
        xwininfo -id "$id" | grep -q "IsUnMapped" || fail "still mapped after HIDE"
        printf 'WINDOW %s,states\nINFO ok=@OK()\n' "$show" | run_script
        expect_text "the output of $show" "$(cat out.txt)" "ok=1"
        xwininfo -id "$id" | grep -q "IsViewable" || fail "not shown again by $show"
        state_of "$id" | grep -q "Normal" || fail "not in the normal state: $(state_of "$id")"
        active_is "$id" || fail "not active after $show"
    done
    ;;

close)
    start_client c1.log "Closer"
    start_client c2.log "Hidden closer"
    run_script 0 <<'EOF'
WINDOW CLOSE,closer
INFO @OK()@WINEXISTS(closer)
WINDOW HIDE,hidden closer
WINDOW CLOSE,hidden closer
INFO @OK()@WINEXISTS(hidden closer)
EOF
    expect_text "the output" "$(cat out.txt)" "1
1"
    for log in c1.log c2.log; do
        wait_for grep -qx closed "$log" || fail "$log: the client was not asked to close"
    done
    wait_for bash -c "! kill -0 ${clients[0]} 2>/dev/null && ! kill -0 ${clients[1]} 2>/dev/null" ||
        fail "a client still runs"
    ;;

titles)
    start_client t.log "First title"
    id=$(window_of "First title")
    # A title changed during the run is seen at the next lookup; this one is set the way some
    # tools do, as UTF-8 in properties of type STRING.
    run_script 0 "$id" <<'EOF'
INFO first=@WINEXISTS(first)
RUN xdotool set_window --name Ñew-title %2,WAIT
INFO first=@WINEXISTS(first) new=@WINEXISTS(Ñew-T) lower=@WINEXISTS(ñew)
EOF
    expect_text "the output" "$(cat out.txt)" "first=1
first= new=1 lower="
    # A title in WM_NAME alone, in Latin-1 as the type STRING means.
    xprop -id "$id" -remove _NET_WM_NAME
    xprop -id "$id" -f WM_NAME 8s -set WM_NAME $'Caf\xe9 cr\xe8me'
    echo 'INFO found=@WINEXISTS(CAFé CRèME)' | run_script
    expect_text "the output" "$(cat out.txt)" "found=1"
    ;;

send-us | send-de)
    layout=${test#send-}
    setxkbmap "$layout"
    # The client answers pings, so that a spare keycode is lent anew once it has read the keys
    # typed on it: the clock that stands in for a client that does not answer them cannot know
    # how far behind a client of a loaded machine is (bench/window-keys measures that case).
    start_client e.log --ping "Editor"
    keymap keymap-before.xkb
    # A Shift the user still holds and a locked Caps Lock change nothing, and stay as they were.
    xdotool keydown Shift_L
    xdotool key Caps_Lock
    run_script 0 <<'EOF'
WINDOW SEND,editor,"Hello, World! ß à € 日本 {}|~@"@CTRL(a)@KEY(F5)@SHIFT(@KEY(HOME))@CR()
WINDOW SEND,editor,"本日 ł ß|"
WINDOW SEND,editor,Müller@KEY(F1)Ææ@CHR(228)ÿ.
INFO @OK()
EOF
    # The second text keeps some of the first one's spare keys and needs one more. The letters
    # 228..255 are letters, the key characters keys.
    expected='Hello, World! ß à € 日本 {}|~@<C-a><F5><S-Home><Return>本日 ł ß|Müller<F1>Ææäÿ.'
    wait_for grep -q "äÿ\\.$" e.log || fail "the keys did not arrive: $(keys_of e.log)"
    expect_text "the keys received ($layout)" "$(keys_of e.log)" "$expected"
    # Shift is held again ("1" types "!"), and Caps Lock is locked again until it is pressed.
    xdotool key 1
    xdotool keyup Shift_L
    xdotool key a Caps_Lock a
    wait_for grep -q '!Aa$' e.log ||
        fail "Shift or Caps Lock not as before: $(keys_of e.log)"
    # More characters without a key than spare keycodes (a few dozen): they take turns.
    many=$(utf8_run 0x4e00 150)
    before=$(keys_of e.log)
    printf 'WINDOW SEND,editor,"%s"\n' "$many" | run_script
    wait_for grep -q "$many\$" e.log || fail "the keys did not arrive: $(keys_of e.log)"
    expect_text "the keys received" "$(keys_of e.log)" "$before$many"
    # The keycodes lent to characters without a key of their own are empty again soon after the
    # text, while the script runs on (until the test lets it end by making the file go-on), and
    # at its end.
    cat >script.vlt <<'EOF'
WINDOW SEND,editor,"€日ł"
:wait
IF @NULL(@FILE(%2,))
  WAIT 1
  GOTO wait
END
EOF
    rm -f go-on
    timeout 30 "$vlt" script.vlt "$work/go-on" >out.txt 2>err.txt &
    running=$!
    wait_for grep -q "€日ł$" e.log || fail "the keys did not arrive: $(keys_of e.log)"
    given_back() { keymap keymap-during.xkb && cmp -s keymap-before.xkb keymap-during.xkb; }
    if ! wait_for given_back; then
        diff keymap-before.xkb keymap-during.xkb >&2
        fail "the keyboard mapping changed for long"
    fi
    kill -0 $running 2>/dev/null || fail "the script ended early: $(cat err.txt)"
    touch go-on
    status=0
    wait $running || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status: $(cat err.txt)"
    keymap keymap-after.xkb
    diff keymap-before.xkb keymap-after.xkb >&2 || fail "the keyboard mapping changed"
    ;;

keys-held)
    # Nothing stays pressed and no keycode stays lent when vlt is ended in the middle of a SEND:
    # by two quick Ctrl+C (the second ends it at once), or by kill -9 and a later run.
    start_client k.log --spare 3 "Keys"
    keymap keymap-before.xkb
    # Ctrl and Alt held over more characters without a key than there are spare keycodes, so
    # that the keycodes take turns and the text takes a few seconds. Each way types characters
    # of its own (from U+4E00 and from U+5E00), so that the keys of one run still on their way
    # to the client are not counted for the next.
    pressed() { xinput query-state "Virtual core XTEST keyboard" | grep "=down" || true; }
    arrived() { [ "$(grep -o "<C-A-U$1" k.log | wc -l)" -ge 5 ]; }
    released() { [ -z "$(pressed)" ]; }
    first=0x4e00
    for way in signals kill; do
        printf 'WINDOW SEND,keys,@CTRL(@ALT("%s"))\n' "$(utf8_run $first 120)" >held.vlt
        "$vlt" held.vlt >held.out 2>&1 &
        pid=$!
        # Past the first few characters the keycodes take turns, and vlt mostly waits for the
        # client to read a key before it lends the keycode anew: the signals come in that wait.
        wait_for arrived "$(printf '%X' $((first >> 8)))" ||
            fail "$way: no keys arrived: $(keys_of k.log)"
        [ -n "$(pressed)" ] || fail "$way: Ctrl and Alt are not held during the SEND"
        status=0
        if [ $way == signals ]; then
            kill -INT $pid
            kill -INT $pid
            wait $pid || status=$?
            [ $status -eq 254 ] || fail "vlt exited with $status: $(cat held.out)"
        else
            kill -KILL $pid
            wait $pid || status=$?
            echo 'INFO @WINEXISTS(keys)' | run_script
        fi
        # The server reads what an ended program wrote last in its own time.
        wait_for released || fail "$way: keys still pressed:"$'\n'"$(pressed)"
        keymap keymap-after.xkb
        diff keymap-before.xkb keymap-after.xkb >&2 || fail "$way: the keyboard mapping changed"
        first=0x5e00
    done
    # A record left by a run that could not take it off is taken off by the next one.
    echo 'INFO @WINEXISTS(keys)' | run_script
    if xprop -root _BRENVIK_KEYBOARD | grep -q CARDINAL; then
        fail "a record stayed: $(xprop -root _BRENVIK_KEYBOARD)"
    fi
    ;;

exit-settle)
    # A spare keycode is given back once the clients have had time to read the last key typed
    # on it, and the keyboard mapping is as before. How soon vlt ends after its last line is a
    # figure for bench/window-keys, not a condition of this test.
    start_client e.log "Editor"
    keymap keymap-before.xkb
    plain=$(printf 'a%.0s' $(seq 1 250))
    {
        echo "WINDOW SEND,editor,€$plain"
        for _ in $(seq 1 20); do echo "WINDOW SEND,editor,$plain"; done
        echo "INFO last"
    } >settle.vlt
    timeout 30 "$vlt" settle.vlt | {
        read -r line
        date +%s%N >last.time
        cat >/dev/null
    }
    ended=$(date +%s%N)
    wait_for grep -q "€" e.log || fail "the keys did not arrive"
    took=$(((ended - $(cat last.time)) / 1000000))
    echo "vlt ended $took ms after its last line"
    keymap keymap-after.xkb
    diff keymap-before.xkb keymap-after.xkb >&2 || fail "the keyboard mapping changed"
    ;;

run-show)
    # The show command applies to the first window the started program maps. vlt goes on until
    # the test has seen every window in its state (a window titled "Run-show done" appears):
    # the end of the program drops the show commands still pending.
    cat >script.vlt <<'EOF'
RUNM %2 %3/m.log Maximised
RUNZ %2 %3/z.log Minimised
RUNH %2 %3/h.log Hidden
RUNZ %2 --no-pid %3/n.log NoPidMinimised
RUNM %2 --no-pid %3/nm.log NoPidMaximised
:wait
IF @NOT(@WINEXISTS(Run-show done))
  WAIT 1
  GOTO wait
END
INFO hidden=@WINEXISTS(Hidden)
EOF
    timeout 30 "$vlt" script.vlt "$client" "$work" >out.txt 2>err.txt &
    running=$!
    for log in m.log z.log h.log n.log nm.log; do
        wait_for grep -qx ready "$log" 2>/dev/null || fail "$log: no client"
        clients+=("$(cat "$log.pid")")
    done
    m=$(window_of Maximised)
    z=$(window_of Minimised)
    h=$(window_of Hidden)
    n=$(window_of NoPidMinimised)
    nm=$(window_of NoPidMaximised)
    maximised() {
        state_of "$1" | grep -q "MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ\|MAXIMIZED_HORZ, _NET_WM_STATE_MAXIMIZED_VERT"
    }
    minimised() { state_of "$1" | grep -q "Iconic"; }
    unmapped() { xwininfo -id "$1" | grep -q "IsUnMapped"; }
    wait_for maximised "$m" || fail "not maximised: $(state_of "$m")"
    wait_for minimised "$z" || fail "not minimised: $(state_of "$z")"
    wait_for unmapped "$h" || fail "not hidden"
    # Programs that leave out _NET_WM_PID are found through the X server (they end with the
    # display).
    wait_for minimised "$n" || fail "without _NET_WM_PID, not minimised: $(state_of "$n")"
    wait_for maximised "$nm" || fail "without _NET_WM_PID, not maximised: $(state_of "$nm")"
    start_client done.log "Run-show done"
    status=0
    wait $running || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "hidden=1"
    ;;

no-display)
    # Without a display nothing is found, and vlt says so once: with no display named, and with
    # one that no server serves (held by unserved_display while the test runs).
    "$unserved_display" >unserved.txt &
    clients+=($!)
    wait_for test -s unserved.txt || fail "no display number held"
    for display in unset "$(cat unserved.txt)"; do
        if [ "$display" == unset ]; then unset DISPLAY; else export DISPLAY=$display; fi
        run_script 0 <<'EOF'
INFO [@WINEXISTS(anything)]
WINDOW ACTIVATE,anything
INFO [@OK()][@WINPOS(anything,left)]
WINDOW SEND,anything,keys
INFO [@OK()][@WINEXISTS(anything)]
EOF
        expect_text "the output ($display)" "$(cat out.txt)" "[]
[][]
[][]"
        [ "$(grep -c "no display available" err.txt)" -eq 1 ] ||
            fail "not said once on standard error ($display):"$'\n'"$(cat err.txt)"
    done
    ;;
*)
    fail "no such test"
    ;;
esac
exit 0
