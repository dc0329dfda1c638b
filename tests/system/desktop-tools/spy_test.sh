#!/usr/bin/env bash
# System test of what the Window Spy shows, through its X11 probe, of the test client's window:
# title, class, process and frame (the frame as @WINPOS gives it), and the colour under the
# mouse. (The lines it writes are tested with a fake desktop in tests/ui/window_spy_test.cpp.)
#
#   spy_test.sh TEST VLT CLIENT PROBE
set -euo pipefail
probe=$4
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

case $test in
    probe)
        start_client spied.log mapped --title "Spied Window" --colour 22AA44
        client_pid=${background[-1]}
        start_client other.log mapped --title "Other Window" --colour 000000
        spied=$(xdotool search --name '^Spied Window$' | head -n1)
        other=$(xdotool search --name '^Other Window$' | head -n1)
        xdotool windowactivate --sync "$spied"
        wait_for grep -q '^inside' spied.log
        read -r _ l t w h <<<"$(grep '^inside' spied.log | tail -n1)"
        xdotool mousemove --sync $((l + w / 2)) $((t + h / 2))
        xdotool windowactivate --sync "$other"
        other_pid=${background[-1]}
        "$probe" >probe.txt
        # The frame as the language sees it.
        start_vlt <<'VLT'
INFO @WINPOS(Spied Window,TOP)
INFO @WINPOS(Spied Window,LEFT)
INFO @WINPOS(Spied Window,WIDTH)
INFO @WINPOS(Spied Window,HEIGHT)
INFO @WINPOS(Other Window,TOP)
INFO @WINPOS(Other Window,LEFT)
INFO @WINPOS(Other Window,WIDTH)
INFO @WINPOS(Other Window,HEIGHT)
VLT
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        # Four lines a window, joined as the probe writes them.
        frames=$(paste -d, - - - - <out.txt)
        expect_text "what the probe shows" "$(cat probe.txt)" \
            "Spied Window|ToolClient|$client_pid|$(sed -n 1p <<<"$frames")"$'\n'"Other Window|ToolClient|$other_pid|$(sed -n 2p <<<"$frames")"$'\n'"22AA44"
        ;;
    *)
        fail "no such test"
        ;;
esac
echo "PASS ($test)"
