#!/usr/bin/env bash
# The environment's Tools menu on a private desktop, driven with xdotool: the Window Spy's
# Insert writes the line for the window under the mouse into the script at the caret.
#
#   tools_test.sh VELTRA CASE CLIENT
veltra=$1 case=$2 client=$3
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh" tools

case $case in
spy_insert)
    "$client" "$work/client.log" --title "Spied Window" &
    client_pid=$!
    wait_for grep -q '^inside' client.log || fail "the test client did not map its window"
    printf 'REM below\n' >job.vlt
    start -- --edit job.vlt
    script=$(window "$work/job.vlt") || exit 1
    menu t p
    spy=$(window "Window Spy") || exit 1
    read -r _ l t w h <<<"$(grep '^inside' client.log | tail -n1)"
    xdotool mousemove --sync $((l + w / 2)) $((t + h / 2))
    # The spy looks at the desktop every 200 ms: Insert until it has seen the client's window
    # (before that it writes nothing, or the line of the window it saw last), each time saved
    # through File > Save of the bar.
    for _ in $(seq 1 50); do
        press "$spy" alt+i
        menu f s
        grep -qx "WINDOW ACTIVATE, Spied Window" job.vlt && break
        sleep 0.1
    done
    # The line stands above the caret's line, the first.
    [ "$(tail -n 2 job.vlt)" = "$(printf 'WINDOW ACTIVATE, Spied Window\nREM below')" ] ||
        fail "the script after Insert: $(cat job.vlt)"
    kill "$client_pid"
    quit
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($case)"
