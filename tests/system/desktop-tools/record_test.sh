#!/usr/bin/env bash
# System test of the key recorder: keys typed with xdotool into a test client are recorded as
# script lines; vlt runs the lines against a fresh client of the same title, which must receive
# the same keys, byte for byte.
#
#   record_test.sh TEST VLT CLIENT RECORDER
set -euo pipefail
recorder=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The keys a client's log holds after its "ready" line.
keys_of() { tail -n +2 "$work/$1"; }

case $test in
    replay)
        start_client typed.log ready "Record Target"
        target=$(xdotool search --name '^Record Target$' | head -n1)
        xdotool windowactivate --sync "$target"
        # Keys typed before the input focus is on the window go elsewhere, and are recorded all
        # the same (seen under load: the client's log began "r Ann").
        focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$target" ]; }
        wait_for focused || fail "the client never got the input focus"
        "$recorder" >lines.vlt 2>recorder.err &
        background+=($!)
        recording=$!
        wait_for grep -qx recording recorder.err || fail "the recorder did not start: $(cat recorder.err)"
        xdotool type --delay 10 'Dear Ann, 100% @home "now" Ünïcødé'
        xdotool key --delay 10 Return Tab F5 shift+Home ctrl+a ctrl+shift+z alt+x BackSpace space
        xdotool type --delay 10 ' x '
        # Every key the client got is in its log before the recording ends.
        wait_for grep -q ' x $' typed.log || fail "the client did not receive the last keys"
        kill -TERM "$recording"
        wait "$recording" || fail "the recorder failed: $(cat recorder.err)"
        kill "${background[0]}"
        echo "the recorded lines:"
        sed 's/^/  /' lines.vlt
        grep -qx 'WINDOW ACTIVATE, Record Target' lines.vlt || fail "no WINDOW ACTIVATE line"
        start_client replayed.log ready "Record Target"
        timeout 60 "$vlt" lines.vlt >out.txt 2>err.txt || fail "vlt failed on the recorded lines"
        # Keys still on their way when vlt ends are waited for; a difference stays one.
        same() { [ "$(keys_of replayed.log)" == "$(keys_of typed.log)" ]; }
        wait_for same || true
        expect_text "the keys the replay typed" "$(keys_of replayed.log)" "$(keys_of typed.log)"
        ;;
    *)
        fail "no such test"
        ;;
esac
echo "PASS ($test)"
