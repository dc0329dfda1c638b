#!/usr/bin/env bash
# System tests of WINDOW WAIT, WAITACTIVE and WAITCLOSE run by vlt on the private desktop of
# with-desktop against the window of the test client.
#
#   wait_test.sh TEST VLT CLIENT [VELTRA]
set -euo pipefail
veltra=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

case $test in
    appear)
        # A window that comes after 0.7 s ends a 5 s wait as it comes. How soon is shown, not
        # judged; only the time-out, which a wait that missed the window runs into, fails it.
        start_vlt <<'VLT'
WINDOW WAIT, Late Window, 5
INFO @OK()
VLT
        "$client" "$work/late.log" --title "Late Window" --delay 700 &
        background+=($!)
        end_vlt
        ended=$(($(date +%s%N) / 1000000))
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the wait's @OK" "$(cat out.txt)" "1"
        mapped=$(($(grep '^mapped' late.log | cut -d' ' -f2) / 1000000))
        echo "the wait ended $((ended - mapped)) ms after the window was mapped (vlt's end included)"
        ;;
    veltra)
        # The same in an unattended run of veltra, whose script shows nothing: it leaves a file
        # named for @OK.
        cat >script.vlt <<VLT
WINDOW WAIT, Late Window, 20
RUN touch $work/ok-@OK().flag
WAIT 1
VLT
        timeout 60 "$veltra" script.vlt >out.txt 2>err.txt </dev/null &
        vlt_pid=$!
        background+=($vlt_pid)
        "$client" "$work/late.log" --title "Late Window" --delay 700 &
        background+=($!)
        end_vlt
        [ $vlt_status -eq 0 ] || fail "veltra exited with $vlt_status"
        [ -e ok-1.flag ] || fail "the wait did not see the window: $(ls)"
        ;;
    never)
        # A window that never comes: the wait ends at its time-out, not before, @OK empty.
        started=$(now_ms)
        start_vlt <<'VLT'
WINDOW WAIT, Never Window, 1.5
INFO [@OK()]
VLT
        end_vlt
        took=$(($(now_ms) - started))
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the wait's @OK" "$(cat out.txt)" "[]"
        [ $took -ge 1500 ] || fail "the 1.5 s wait ended after $took ms"
        echo "the 1.5 s wait ended after $took ms"
        ;;
    stop)
        # Ctrl+C ends a wait without a time-out at once: vlt ends as stopped, long before the
        # timeout that would end a vlt that went on waiting.
        start_vlt <<'VLT'
INFO waiting
WINDOW WAIT, Never Window
INFO after
VLT
        wait_for parked waiting || fail "vlt did not come to wait"
        kill -INT "$(vlt_process)"
        end_vlt
        [ $vlt_status -eq 254 ] || fail "vlt exited with $vlt_status, not 254 (stopped)"
        ;;
    active)
        start_client one.log mapped --title "First Window"
        start_client two.log mapped --title "Second Window"
        first=$(xdotool search --name '^First Window$' | head -n1)
        second=$(xdotool search --name '^Second Window$' | head -n1)
        xdotool windowactivate --sync "$second"
        start_vlt <<'VLT'
INFO waiting
WINDOW WAITACTIVE, First, 20
INFO active=@OK()
VLT
        wait_for parked waiting || fail "vlt did not come to wait"
        xdotool windowactivate --sync "$first"
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "waiting"$'\n'"active=1"
        ;;
    close)
        start_client gone.log mapped --title "Going Window"
        start_vlt <<'VLT'
INFO waiting
WINDOW WAITCLOSE, Going, 20
INFO gone=@OK()
WINDOW WAITCLOSE, Going, 0
INFO again=@OK()
VLT
        wait_for parked waiting || fail "vlt did not come to wait"
        kill "${background[0]}"
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "waiting"$'\n'"gone=1"$'\n'"again=1"
        ;;
    *)
        fail "no such test"
        ;;
esac
echo "PASS ($test)"
