#!/usr/bin/env bash
# System tests of window control where it went wrong in use, run by vlt on the private desktop
# of with-desktop against the windows of the window test client.
#
#   faults_test.sh TEST VLT CLIENT SPAWN_DELAY_SHIM
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 client=$3 shim=$4
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/faults
mkdir -p "$work"
cd "$work"

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

clients=()
wm=
cleanup() {
    [ -z "$wm" ] || kill -CONT "$wm" 2>/dev/null || true
    for p in "${clients[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# start_client LOG [FLAGS...] TITLE...: the client, once its windows are up.
start_client() {
    local log=$1
    shift
    "$client" "${@:1:$#-1}" "$work/$log" "${@: -1}" &
    clients+=($!)
    wait_for grep -qx ready "$work/$log" 2>/dev/null || fail "the client did not come up"
}

# run_script [STATUS [ARGS...]]: runs the script on standard input with vlt; out.txt and
# err.txt keep what it printed.
run_script() {
    local expected=${1:-0}
    shift || true
    cat >script.vlt
    local status=0
    timeout 60 "$vlt" script.vlt "$@" >out.txt 2>err.txt || status=$?
    [ $status -eq "$expected" ] ||
        fail "vlt exited with $status, not $expected:"$'\n'"$(cat err.txt)"
}

keys_of() { tail -n +2 "$work/$1"; }

# The window titled exactly $1, once it is shown with that title.
shown_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
window_of() {
    wait_for shown_titled "$1" >/dev/null || fail "no window titled $1: $(cat out.txt err.txt 2>/dev/null)"
    shown_titled "$1"
}

# The frame extents of a window: "LEFT RIGHT TOP BOTTOM".
extents_of() {
    local e
    wait_for bash -c "xprop -id $1 _NET_FRAME_EXTENTS 2>/dev/null | grep -q =" ||
        fail "no frame extents: $(cat out.txt err.txt) $(xdotool search --name Sized) $(pgrep -a vlt)"
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$e"
}

# The window manager of this display, stopped (a manager that is slow to answer) and let go on.
stop_wm() {
    local p
    for p in $(pgrep -x openbox); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
            wm=$p
        fi
    done
    [ -n "$wm" ] || fail "no window manager found for $DISPLAY"
    kill -STOP "$wm"
}
continue_wm() { kill -CONT "$wm"; }

maximised() {
    xprop -id "$1" _NET_WM_STATE |
        grep -q "MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ\|MAXIMIZED_HORZ, _NET_WM_STATE_MAXIMIZED_VERT"
}

# A text of N characters from U+4E00 on: none has a key on the layout.
cjk() {
    local s='' cp
    for ((cp = 0x4e00; cp < 0x4e00 + $1; cp++)); do
        s+=$(printf '\\x%02x\\x%02x\\x%02x' $((0xe0 | cp >> 12)) $((0x80 | (cp >> 6 & 0x3f))) \
            $((0x80 | (cp & 0x3f))))
    done
    printf "$s"
}

case $test in
own-lookups)
    # The program's own dialogs are found as the script left them: a closed one no more (on the
    # very next line), a new one right after another was closed, and just made with its frame.
    run_script 0 <<'EOF'
%I = 0
:again
WINDOW CREATEDLG, First, 100, 150, 300, 200, OK
INFO made @WINPOS(First,LEFT) @WINPOS(First,TOP) @WINPOS(First,WIDTH)
DIALOG CLOSE
INFO closed [@WINEXISTS(First)]
WINDOW CREATEDLG, Second, 100, 150, 300, 200, OK
INFO next @WINPOS(Second,LEFT) @WINPOS(Second,TOP)
DIALOG CLOSE
%I = @SUCC(%I)
IF @GREATER(20,%I)
  GOTO again
END
EOF
    expected=$(for _ in $(seq 1 20); do printf 'made 150 100 300\nclosed []\nnext 150 100\n'; done)
    expect_text "the lookups" "$(cat out.txt)" "$expected"
    ;;

dialog-size)
    # A dialog of 300 by 200 is 300 wide outside and 200 plus the caption bar high, the caption
    # bar being the part of the window manager's frame above the inside.
    cat >script.vlt <<'EOF'
WINDOW CREATEDLG, Sized, 100, 150, 300, 200, OK
INFO @WINPOS(Sized,LEFT) @WINPOS(Sized,TOP) @WINPOS(Sized,WIDTH) @WINPOS(Sized,HEIGHT)
WAIT EVENT
INFO @EVENT()
EOF
    timeout 60 "$vlt" script.vlt >out.txt 2>err.txt &
    run=$!
    id=$(window_of Sized)
    read -r l r t b < <(extents_of "$id")
    wait_for test -s out.txt || fail "nothing printed: $(cat err.txt)"
    expect_text "the frame" "$(head -n1 out.txt)" "150 100 300 $((200 + t))"
    # The window is that size: its inside is the frame's less the window manager's edges.
    inside=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    expect_text "the inside" "$inside" "$((300 - l - r))x$((200 - b))"
    echo 'WINDOW CLOSE,Sized' | run_script
    wait "$run" || fail "the dialog's run failed: $(cat err.txt)"
    expect_text "the event" "$(tail -n1 out.txt)" "CLOSE"
    ;;

run-spawn-delayed | run-late-window)
    # RUNM maximises the program's first window also when the program maps it before vlt goes on
    # after starting it (vlt's parent side held up after posix_spawn), and when the program maps
    # it only after a long while.
    if [ "$test" == run-spawn-delayed ]; then
        # A build with AddressSanitizer wants its runtime loaded first.
        asan=$(ldd "$vlt" | awk '/libasan/ {print $3}')
        export LD_PRELOAD="${asan:+$asan }$shim" SPAWN_DELAY_MS=1000
        flags=
    else
        flags="--map-after 7000"
    fi
    cat >script.vlt <<'EOF'
RUNM %2 %4 %3/m.log Maximised
:wait
IF @NOT(@WINEXISTS(Run done))
  WAIT 1
  GOTO wait
END
EOF
    timeout 60 "$vlt" script.vlt "$client" "$work" "$flags" >out.txt 2>err.txt &
    running=$!
    unset LD_PRELOAD
    wait_for grep -qx ready m.log 2>/dev/null || fail "no client"
    m=$(window_of Maximised)
    clients+=("$(xprop -id "$m" _NET_WM_PID | sed 's/.*= //')")
    wait_for maximised "$m" || fail "not maximised: $(xprop -id "$m" _NET_WM_STATE)"
    start_client done.log "Run done"
    wait $running || fail "vlt failed: $(cat err.txt)"
    ;;

run-watch-idle)
    # RUNM's watcher sleeps until the X server tells of a change: while the program has not
    # mapped its window yet, nothing wakes it (one that looked every 50 ms woke twenty times a
    # second and more). It is found as vlt's thread "run-watch"; its wake-ups are its context
    # switches.
    cat >script.vlt <<'EOF'
RUNM %2 --map-on-signal %3/w.log Watched
:wait
IF @NOT(@WINEXISTS(Run done))
  WAIT 1
  GOTO wait
END
EOF
    timeout 60 "$vlt" script.vlt "$client" "$work" >out.txt 2>err.txt &
    running=$!
    wait_for test -s w.log.pid || fail "no client: $(cat err.txt)"
    clients+=("$(cat w.log.pid)")
    watcher() { grep -lx run-watch /proc/"$(pgrep -P $running)"/task/*/comm 2>/dev/null; }
    wait_for watcher >/dev/null || fail "no watcher thread in vlt"
    status=$(dirname "$(watcher)")/status
    switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "$status"; }
    before=$(switches)
    # A second in which nothing changes on the display: what is counted, not waited for.
    sleep 1
    woken=$(($(switches) - before))
    [ "$woken" -le 5 ] || fail "the watcher woke $woken times in a second with nothing to see"
    kill -USR1 "$(cat w.log.pid)"
    m=$(window_of Watched)
    wait_for maximised "$m" || fail "not maximised: $(xprop -id "$m" _NET_WM_STATE)"
    start_client done.log "Run done"
    wait $running || fail "vlt failed: $(cat err.txt)"
    ;;

send-lagging-client)
    # A client that reads its events late reads the keys typed on spare keycodes with the
    # mapping it finds then: a keycode is lent to the next character only once the client has
    # answered a ping sent after the keys. Few spare keycodes, so that they take turns often.
    start_client e.log --spare 5 --ping --lag 300 "Lagging"
    text=$(cjk 40)
    printf 'WINDOW SEND,lagging,"%s"\nINFO @OK()\n' "$text" | run_script
    expect_text "the output" "$(cat out.txt)" "1"
    wait_for grep -q "$(cjk 40 | tail -c 3)\$" e.log || fail "the keys did not arrive: $(keys_of e.log)"
    expect_text "the keys received" "$(keys_of e.log)" "$text"
    ;;

send-late-window)
    # A window found by its title while it is not shown (its program maps it a while later):
    # SEND waits until it is shown and has the focus, and types every character into it.
    start_client l.log "Late"
    id=$(window_of Late)
    stop_wm
    xdotool windowunmap "$id"
    printf 'WINDOW SEND,late,"Every character arrives."\nINFO @OK()\n' >late.vlt
    timeout 60 "$vlt" late.vlt >out.txt 2>err.txt &
    run=$!
    # The window manager, slow, lists the window still; the program shows it again later than
    # the activation could wait for before (1 s). This pause is the program's slowness that the
    # case is about, not a wait for anything: SEND has to wait for it.
    sleep 1.5
    xdotool windowmap "$id"
    continue_wm
    wait "$run" || fail "vlt failed: $(cat err.txt)"
    expect_text "the output" "$(cat out.txt)" "1"
    wait_for grep -q "arrives\\.$" l.log || fail "the keys did not arrive: $(keys_of l.log)"
    expect_text "the keys received" "$(keys_of l.log)" "Every character arrives."
    ;;

send-never-shown)
    # A window that is never shown again: SEND gives @OK false and types nothing, into it or
    # into any other window.
    start_client o.log "Other"
    start_client n.log "Never"
    id=$(window_of Never)
    stop_wm
    xdotool windowunmap "$id"
    printf 'WINDOW SEND,never,"Nothing arrives"\nINFO [@OK()]\n' | run_script
    continue_wm
    expect_text "the output" "$(cat out.txt)" "[]"
    expect_text "the keys received" "$(keys_of n.log)$(keys_of o.log)" ""
    ;;

hidden-frame)
    # The frame given to a hidden window is where it shows again also with a window manager that
    # takes a while to take the window back, and the window is found while it does.
    start_client g.log "Geometry"
    id=$(window_of Geometry)
    run_script 0 <<'EOF'
WINDOW HIDE,geo
WINDOW POSITION,geo,60,50,280,180
EOF
    xprop -id "$id" -remove WM_HINTS
    stop_wm
    printf 'WINDOW NORMAL,geo\nINFO @WINPOS(geo,left) @WINPOS(geo,top) @WINPOS(geo,width) @WINPOS(geo,height)\n' \
        >normal.vlt
    timeout 60 "$vlt" normal.vlt >normal.txt 2>err.txt &
    run=$!
    # NORMAL has let the window go to the manager (which is stopped): another run finds it.
    wait_for bash -c "xprop -id $id WM_HINTS | grep -q 'Normal State'" || fail "not shown"
    echo 'INFO found=@WINEXISTS(geometry)' | run_script
    expect_text "the lookup during the hand-over" "$(cat out.txt)" "found=1"
    # The manager takes the window back later than the commands used to wait for it (1 s): the
    # slowness that the case is about, not a wait for anything.
    sleep 2
    continue_wm
    wait "$run" || fail "vlt failed: $(cat err.txt)"
    expect_text "the frame" "$(cat normal.txt)" "50 60 280 180"
    read -r l r t b < <(extents_of "$id")
    wait_for grep -qx "$((50 + l)) $((60 + t)) $((280 - l - r)) $((180 - t - b))" g.log.geometry ||
        fail "the client's geometry is $(cat g.log.geometry), frame extents $l $r $t $b"
    ;;

forged-record)
    # Records on the root window that another client forged, as of a process of this host that
    # has ended: vlt gives back nothing of them, and every key types what it typed before.
    start_client k.log "Keys"
    xkbcomp -xkb "$DISPLAY" keymap-before.xkb 2>/dev/null
    true &
    dead=$!
    wait $dead
    # The host's number as the keyboard's record computes it (FNV-1a of the host name).
    host=2166136261
    name=$(hostname)
    for ((i = 0; i < ${#name}; i++)); do
        host=$(((host ^ $(printf '%d' "'${name:i:1}")) * 16777619 % 4294967296))
    done
    # a on its key, space, Return, and a record that ends half-way.
    for record in "$dead,$host,1,0,38,$((0x61))" "$dead,$host,2,1,65,$((0x20)),36,$((0xff0d)),50" \
        "$dead,$host,3,0,38,97,24"; do
        xprop -root -f _BRENVIK_KEYBOARD 32c -set _BRENVIK_KEYBOARD "$record"
        xprop -root _BRENVIK_KEYBOARD | grep -q "=" || fail "the record was not written"
        echo 'INFO @WINEXISTS(keys)' | run_script
        expect_text "the output" "$(cat out.txt)" "1"
        xkbcomp -xkb "$DISPLAY" keymap-after.xkb 2>/dev/null
        diff keymap-before.xkb keymap-after.xkb >&2 || fail "the keyboard mapping changed: $record"
    done
    xdotool search --name '^Keys$' windowactivate --sync >/dev/null 2>&1 || true
    xdotool type --delay 20 "a a"
    wait_for grep -q "a a$" k.log || fail "the keys typed: $(keys_of k.log)"
    ;;
esac
exit 0
