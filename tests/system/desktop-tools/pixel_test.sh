#!/usr/bin/env bash
# System tests of @PIXEL and WINDOW WAITCOLOR run by vlt on the private desktop of with-desktop
# over the window of the test client, whose colour is known.
#
#   pixel_test.sh TEST VLT CLIENT
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The middle of the client's window in root coordinates, once the window manager has placed it:
# "LEFT TOP".
middle_of() {
    local inside
    inside=$(grep '^inside' "$work/$1" | tail -n1)
    read -r _ l t w h <<<"$inside"
    echo "$((l + w / 2)) $((t + h / 2))"
}

case $test in
    colour)
        start_client colour.log mapped --title "Colour Window" --colour 3366CC
        xdotool windowactivate --sync "$(xdotool search --name '^Colour Window$' | head -n1)"
        read -r x y <<<"$(middle_of colour.log)"
        start_vlt "$x" "$y" <<'VLT'
INFO @PIXEL(%3,%2)/@OK()
INFO [@PIXEL(-1,%2)]/[@OK()]
VLT
        end_vlt
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "3366CC/1"$'\n'"[]/[]"
        ;;
    repaint)
        # The window turns from one colour to another 0.7 s after it came: the wait for the new
        # colour ends with @OK set, well before its time-out.
        start_client repaint.log mapped --title "Colour Window" --colour 3366CC --repaint 700 00CC66
        xdotool windowactivate --sync "$(xdotool search --name '^Colour Window$' | head -n1)"
        read -r x y <<<"$(middle_of repaint.log)"
        started=$(now_ms)
        start_vlt "$x" "$y" <<'VLT'
%T = @DIFF(%3,@WINPOS(Colour Window,TOP))
%L = @DIFF(%2,@WINPOS(Colour Window,LEFT))
WINDOW WAITCOLOR, Colour Window, %T, %L, 00cc66, 20
INFO @OK()
INFO @PIXEL(%3,%2)
VLT
        end_vlt
        took=$(($(now_ms) - started))
        [ $vlt_status -eq 0 ] || fail "vlt exited with $vlt_status"
        expect_text "the output" "$(cat out.txt)" "1"$'\n'"00CC66"
        grep -q '^repainted' repaint.log || fail "the client did not repaint"
        echo "the wait for the colour ended after $took ms"
        ;;
    *)
        fail "no such test"
        ;;
esac
echo "PASS ($test)"
