#!/usr/bin/env bash
# System tests of what vlt and veltra learn from the display, and of a display that goes away or
# is not an X one. Each test starts an Xvfb of its own where it needs one of a known shape.
#
#   display_test.sh TEST VLT VELTRA
#
# Every wait is bounded: the programs run under timeout, a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 veltra=$3
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/display-test
mkdir -p "$work"
cd "$work"

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

servers=()
cleanup() {
    local p
    for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# Starts an Xvfb with the screen given (WIDTHxHEIGHTxDEPTH) and DPI; sets DISPLAY and xvfb_pid.
# The server takes the first free display number, or, with a third argument "high", a free one
# from 600 on, which the other tests' servers (taking the lowest free numbers) do not take soon
# after this one has ended. Either way the server says on a descriptor which number it serves
# once it is ready; a server that finds its number taken (by another suite's test that picked it
# at the same moment) exits instead, and the next number is tried.
start_xvfb() {
    local n= tries=0
    if [ "${3:-}" = high ]; then
        # Suites that run at once start from different numbers.
        n=$((600 + $$ % 200))
    fi
    while true; do
        rm -f xvfb.display
        if [ -n "$n" ]; then
            while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        fi
        Xvfb ${n:+":$n"} -displayfd 3 -screen 0 "$1" -dpi "$2" -nolisten tcp -noreset \
            3>xvfb.display >xvfb.log 2>&1 &
        xvfb_pid=$!
        servers+=("$xvfb_pid")
        wait_for started_or_gone "$xvfb_pid" || fail "Xvfb neither started nor ended: $(cat xvfb.log)"
        if [ -s xvfb.display ]; then
            export DISPLAY=":$(head -n1 xvfb.display)"
            [ -z "$n" ] || [ "$DISPLAY" == ":$n" ] || fail "Xvfb serves $DISPLAY, not :$n"
            return
        fi
        # Only a number taken meanwhile is worth another try.
        [ -n "$n" ] && grep -q "server already running" xvfb.log ||
            fail "Xvfb did not start: $(cat xvfb.log)"
        tries=$((tries + 1))
        [ $tries -lt 20 ] || fail "no free display number from 600 on: $(cat xvfb.log)"
        n=$((n + 1))
    done
}

# Whether the server has said which number it serves, or has ended.
started_or_gone() { [ -s xvfb.display ] || ! kill -0 "$1" 2>/dev/null; }

case $test in
sysinfo)
    # The screen's size, its logical resolution and the protocol's version, the same in both
    # programs. Without Xft.dpi the resolution is 96 whatever the screen's millimetres give.
    start_xvfb 1024x768x24 120
    cat >sysinfo.vlt <<'EOS'
%Q = @CHR(34)
RUN /bin/sh -c %Qecho @SYSINFO(SCREENWIDTH) @SYSINFO(screenh) @SYSINFO(P) @SYSINFO(WINVER) ok=@OK() > %2%Q, WAIT
REM end
EOS
    for dpi in none 144 120.4; do
        if [ "$dpi" != none ]; then
            xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
Xft.antialias:	1
"
        fi
        expected="1024 768 $([ "$dpi" == none ] && echo 96 || printf '%.0f' "$dpi") 11.0 ok=1"
        timeout 30 "$vlt" sysinfo.vlt "$work/vlt.txt" || fail "vlt failed"
        expect_text "vlt's figures (Xft.dpi $dpi)" "$(cat vlt.txt)" "$expected"
        timeout 30 "$veltra" sysinfo.vlt "$work/veltra.txt" >veltra.out 2>&1 ||
            fail "veltra failed: $(cat veltra.out)"
        expect_text "veltra's figures (Xft.dpi $dpi)" "$(cat veltra.txt)" "$expected"
    done
    # Without a display the figures are 0 and okFlag is false.
    unset DISPLAY
    timeout 30 "$vlt" sysinfo.vlt "$work/vlt.txt" 2>/dev/null || fail "vlt failed"
    expect_text "vlt's figures without a display" "$(cat vlt.txt)" "0 0 0 0.0 ok="
    ;;

display-gone)
    # The display ends in the middle of a run: the window commands fail through @OK from then
    # on, vlt says so once, and the run goes on to its end. (A display number of its own: a
    # server of another test that took the same number would answer the clipboard.)
    start_xvfb 640x480x24 96 high
    cat >gone.vlt <<'EOS'
%I = 0
:again
%W = @WINEXISTS(anything)
%I = @SUCC(%I)
IF @EQUAL(%I,20)
  INFO before: screen=@SYSINFO(SCREENWIDTH)
  RUN kill %2, WAIT
  WAIT 1
END
IF @GREATER(100,%I)
  GOTO again
END
INFO after: exists=@WINEXISTS(anything)
WINDOW SEND,anything,keys
INFO send ok=@OK()
INFO screen=@SYSINFO(SCREENWIDTH) ok=@OK() clip=[@CLIPBRD()]
CLIPBOARD APPEND, text
INFO done
EOS
    status=0
    timeout 30 "$vlt" gone.vlt "$xvfb_pid" >gone.out 2>gone.err || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status: $(cat gone.err)"
    expect_text "the output" "$(cat gone.out)" "before: screen=640
after: exists=
send ok=
screen=0 ok= clip=[]
done"
    [ "$(grep -c . gone.err)" -eq 1 ] && grep -q "the display went away" gone.err ||
        fail "not said once on standard error:"$'\n'"$(cat gone.err)"
    ;;

wayland)
    # A Wayland session whose compositor cannot be reached, without X: both programs say once
    # that no window can be found and no key typed, and the run goes on.
    cat >wayland.vlt <<'EOS'
%Q = @CHR(34)
WINDOW ACTIVATE,anything
RUN /bin/sh -c %Qecho ok=[@OK()] > %2%Q, WAIT
REM end
EOS
    desktop=$DISPLAY
    unset DISPLAY
    export WAYLAND_DISPLAY=wayland-brenvik-test
    timeout 30 "$vlt" wayland.vlt "$work/vlt.txt" 2>vlt.err || fail "vlt failed: $(cat vlt.err)"
    expect_text "vlt's outcome" "$(cat vlt.txt)" "ok=[]"
    grep -q "cannot connect to the Wayland compositor.*no window can be found" vlt.err ||
        fail "vlt said: $(cat vlt.err)"
    QT_QPA_PLATFORM=offscreen timeout 30 "$veltra" wayland.vlt "$work/veltra.txt" 2>veltra.err ||
        fail "veltra failed: $(cat veltra.err)"
    expect_text "veltra's outcome" "$(cat veltra.txt)" "ok=[]"
    grep -q "cannot connect to the Wayland compositor.*no window can be found" veltra.err ||
        fail "veltra said: $(cat veltra.err)"
    # With an X display as well (XWayland), veltra runs on X11 even where Qt would take Wayland.
    export DISPLAY=$desktop XDG_SESSION_TYPE=wayland
    timeout 30 "$veltra" wayland.vlt "$work/veltra.txt" 2>veltra.err ||
        fail "veltra failed: $(cat veltra.err)"
    if grep -qi "wayland" veltra.err; then fail "veltra tried Wayland: $(cat veltra.err)"; fi
    ;;

*)
    fail "no such test"
    ;;
esac
echo "PASS ($test)"
