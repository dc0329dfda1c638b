#!/usr/bin/env bash
# System tests of HOTKEY run by vlt on the private desktop of with-desktop: presses with
# xdotool, a combination another client holds, and the release at the end of a run.
#
#   hotkeys_test.sh TEST VLT CLIENT [VELTRA]
set -euo pipefail
veltra=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

num_lock_on() {
    "$client" "$work/locks.log" --num-lock
    grep -qx on "$work/locks.log"
}

case $test in
    press)
        # The hotkey is pressed with Num Lock off and then on; each press ends WAIT EVENT with
        # the hotkey's name.
        num_lock_on && xdotool key Num_Lock
        start_vlt <<'VLT'
HOTKEY SET, Term, Ctrl+Alt+T
INFO set=@OK()
WAIT EVENT, 30
INFO @EVENT()
WAIT EVENT, 30
INFO @EVENT()
VLT
        wait_for parked "set=1" || fail "vlt did not come to wait (or could not take the hotkey)"
        num_lock_on && fail "Num Lock is on"
        xdotool key ctrl+alt+t
        wait_for parked TERMHOTKEY || fail "the press with Num Lock off was not the event"
        xdotool key Num_Lock
        num_lock_on || fail "Num Lock did not come on"
        xdotool key ctrl+alt+t
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "set=1"$'\n'"TERMHOTKEY"$'\n'"TERMHOTKEY"
        ;;
    taken)
        # Another client holds Ctrl+Alt+T: HOTKEY SET fails through @OK and says so in a line.
        start_client holder.log held --hold t
        start_vlt <<'VLT'
HOTKEY SET, Term, Ctrl+Alt+T
INFO set=[@OK()]
HOTKEY SET, Other, Ctrl+Alt+U
INFO other=@OK()
VLT
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "set=[]"$'\n'"other=1"
        grep -q "Ctrl+Alt+T is taken by another program" err.txt ||
            fail "vlt did not say that the combination is taken"
        ;;
    released)
        # A run that ends lets its hotkeys go: another client can take the combination, and so
        # can the next run.
        start_vlt <<'VLT'
HOTKEY SET, Term, Ctrl+Alt+T
INFO set=@OK()
VLT
        end_vlt
        expect_text "the first run's output" "$(cat out.txt)" "set=1"
        start_client holder.log held --hold t
        kill "${background[-1]}"
        wait "${background[-1]}" 2>/dev/null || true
        start_vlt <<'VLT'
HOTKEY SET, Term, Ctrl+Alt+T
INFO set=@OK()
HOTKEY CLEAR, Term
HOTKEY SET, Again, Ctrl+Alt+T
INFO again=@OK()
VLT
        end_vlt
        expect_text "the second run's output" "$(cat out.txt)" "set=1"$'\n'"again=1"
        ;;
    veltra)
        # The same in an unattended run of veltra, whose script shows nothing: it leaves files.
        cat >script.vlt <<VLT
HOTKEY SET, Term, Ctrl+Alt+T
RUN touch $work/ready.flag
WAIT EVENT, 30
RUN touch $work/@EVENT().flag
WAIT 1
VLT
        timeout 60 "$veltra" script.vlt >out.txt 2>err.txt </dev/null &
        vlt_pid=$!
        background+=($vlt_pid)
        suspended() { [ -e ready.flag ] && sleeping "$(vlt_process)"; }
        wait_for suspended || fail "veltra did not come to wait"
        xdotool key ctrl+alt+t
        end_vlt
        [ $vlt_status -eq 0 ] || fail "veltra exited with $vlt_status"
        [ -e TERMHOTKEY.flag ] || fail "the press was not the event: $(ls)"
        ;;
    *)
        fail "no such test"
        ;;
esac
echo "PASS ($test)"
