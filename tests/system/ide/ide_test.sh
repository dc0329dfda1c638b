#!/usr/bin/env bash
# The development environment on a private desktop, driven as a user would drive it with
# xdotool: menus through their mnemonics, the file dialogs typed into, boxes read through Ctrl+C.
# Runs under tests/system/with-desktop.
#
#   ide_test.sh VELTRA CASE
set -uo pipefail

veltra=$1
case=$2
# fail, start, menu, typed, selection, error_report, quit, geometry, ini, and those of
# common.sh and xdo.sh
source "$(dirname "${BASH_SOURCE[0]}")/environment.sh" ide

case "$case" in
open_edit_save_run)
    # Open through the dialog, edit, save (the old text goes to the backup), run: the failing
    # line is selected and reported.
    printf 'REM first\r\n%%A = 1\r\n' >job.vlt
    start --
    menu f o
    id=$(window "Open Script") || exit 1
    press "$id" ctrl+a
    xdotool type --delay 10 "$work/job.vlt"
    answer "$id" Return
    script=$(window "$work/job.vlt") || exit 1
    typed "$script" "  BOGUS %A"
    menu f s
    wait_for test -f job.~vl || fail "no backup written"
    [ "$(cat job.~vl)" = "$(printf 'REM first\r\n%%A = 1\r')" ] || fail "backup: $(od -c job.~vl)"
    [ "$(cat job.vlt)" = "$(printf 'REM first\r\n%%A = 1\r\n  BOGUS %%A\r')" ] ||
        fail "saved: $(od -c job.vlt)"
    press "$script" F9
    error_report "$(printf 'Script Error\nLine No: 3\nCommand: BOGUS %%A\nError: Invalid Command')"
    [ "$(selection "$script")" = "  BOGUS %A" ] || fail "the failing line is not selected"
    quit
    ;;
stop_wait)
    # Stop during WAIT 30: the line after the wait runs, the stop names the line after it, and
    # Continue runs on.
    printf 'MKD ready\nWAIT 30\nMKD one\nMKD two\n' >wait.vlt
    start -- --edit wait.vlt
    script=$(window "$work/wait.vlt") || exit 1
    press "$script" F9
    wait_for test -d ready || fail "the run did not start"
    press "$script" ctrl+F2
    error_report "$(printf 'Script Error\nLine No: 4\nCommand: MKD two\nError: Stopped by user')"
    [ -d one ] && [ ! -d two ] || fail "Stop did not run exactly the line after the wait"
    press "$script" F8
    wait_for test -d two || fail "Continue did not run on"
    quit
    ;;
quit_while_waiting)
    # Exit while the script waits ends the program without a report of the stop.
    printf 'MKD ready\nWAIT 30\nINFO never\n' >quit.vlt
    start -- --edit quit.vlt
    script=$(window "$work/quit.vlt") || exit 1
    press "$script" F9
    wait_for test -d ready || fail "the run did not start"
    quit
    ;;
unmodified_save)
    # Save of an unmodified script writes nothing.
    printf 'INFO x\n' >same.vlt
    touch -d '2020-01-01 00:00' same.vlt
    start -- --edit same.vlt
    script=$(window "$work/same.vlt") || exit 1
    menu f s
    # The environment takes its input in order: once it has answered a later key (Ctrl+C in
    # the editor), it has handled the Save.
    press "$script" ctrl+a
    [ "$(selection "$script")" = "INFO x" ] || fail "the editor does not hold the script"
    [ ! -e same.~vl ] || fail "a backup was written"
    [ "$(stat -c %Y same.vlt)" = "$(date -d '2020-01-01 00:00' +%s)" ] || fail "the file was written"
    quit
    ;;
quit_asks_settings_kept)
    # Quitting with a modified script asks; placements and the font go to VELTRA.INI and are
    # used at the next start.
    printf 'INFO x\n' >ask.vlt
    start -- --edit ask.vlt
    script=$(window "$work/ask.vlt") || exit 1
    xdotool windowmove --sync "$script" 300 200 windowsize --sync "$script" 520 330
    xdotool windowmove --sync "$main" 20 30
    typed "$script" "more"
    quit n
    [ "$(cat ask.vlt)" = "INFO x" ] || fail "the answer No saved the script"
    [ -f "$ini" ] || fail "no VELTRA.INI"
    for key in Top Left Width Height; do
        [ -n "$(ini Main $key)" ] && [ -n "$(ini Sourcewin $key)" ] || fail "no $key: $(cat "$ini")"
    done
    [ "$(ini Sourcewin Width)" = 520 ] || fail "Sourcewin Width: $(cat "$ini")"
    [ -n "$(ini Sourcewin Name)" ] && [ "$(ini Sourcewin Color)" = 0 ] || fail "no font: $(cat "$ini")"
    [ "$(ini Program MinOnRun)" = 0 ] || fail "MinOnRun: $(cat "$ini")"
    # The next start takes the placement and a font of 15 points.
    left=$(ini Sourcewin Left)
    top=$(ini Sourcewin Top)
    sed -i 's/^Size=.*/Size=15/' "$ini"
    start -- --edit ask.vlt
    script=$(window "$work/ask.vlt") || exit 1
    read -r _ _ width height < <(geometry "$script")
    [ "$width" = 520 ] && [ "$height" = 330 ] || fail "script window is $width x $height"
    quit
    [ "$(ini Sourcewin Left)" = "$left" ] && [ "$(ini Sourcewin Top)" = "$top" ] ||
        fail "the placement moved: $(cat "$ini")"
    [ "$(ini Sourcewin Size)" = 15 ] || fail "the font was not used: $(cat "$ini")"
    ;;
bar_height)
    # The bar can be widened but not made taller.
    start --
    read -r _ _ _ height < <(geometry "$main")
    read -r _ _ before _ < <(geometry "$main")
    wide=900
    [ "$before" != $wide ] || wide=950
    xdotool windowsize "$main" $wide 400
    # The new width shows that the size asked for has been dealt with.
    widened() { [ "$(geometry "$main" | cut -d' ' -f3)" != "$before" ]; }
    wait_for widened || fail "the bar was not widened from $before"
    read -r _ _ width now < <(geometry "$main")
    [ "$now" = "$height" ] || fail "the bar's height went from $height to $now"
    [ "$width" -ge 640 ] || fail "the bar is $width wide"
    quit
    ;;
save_denied | save_full)
    # A save that cannot be written reports the reason and leaves the file and its backup.
    mkdir -p place
    prefix=()
    if [ "$case" = save_denied ]; then
        reason="Permission denied"
        # Root may write anywhere unless it gives up that privilege.
        [ "$(id -u)" = 0 ] && prefix=(setpriv --inh-caps=-dac_override,-dac_read_search
            --bounding-set=-dac_override,-dac_read_search)
    else
        reason="the disk is full"
        prefix=(unshare -m sh -c 'mount -t tmpfs -o size=32k tmpfs place &&
            printf "INFO old\n" >place/job.vlt && printf "INFO older\n" >place/job.~vl &&
            { dd if=/dev/zero of=place/fill bs=1k count=64 2>/dev/null; true; } && exec "$0" "$@"')
        [ "$(id -u)" = 0 ] || prefix=(unshare -rm "${prefix[@]:2}")
    fi
    if [ "$case" = save_denied ]; then
        printf 'INFO old\n' >place/job.vlt
        printf 'INFO older\n' >place/job.~vl
        chmod 555 place
    fi
    start "${prefix[@]}" -- --edit "place/job.vlt"
    script=$(window "$work/place/job.vlt") || exit 1
    typed "$script" "INFO new"
    menu f s
    id=$(box Brenvik "Cannot save $work/place/job.vlt: $reason" OK) || exit 1
    # The file and its backup as they were, and nothing left beside them; the full disk's
    # files are seen through veltra's own mount namespace.
    seen=place
    [ "$case" = save_full ] && seen=/proc/$pid/root$work/place
    [ "$(cat "$seen/job.vlt")" = "INFO old" ] && [ "$(cat "$seen/job.~vl")" = "INFO older" ] ||
        fail "the file or its backup changed: $(cat "$seen/job.vlt" "$seen/job.~vl")"
    left=$(ls -A "$seen" | grep -vx fill)
    [ "$(wc -l <<<"$left")" = 2 ] || fail "files left behind: $left"
    answer "$id" Return
    # Still modified: quitting asks.
    quit n
    chmod 755 place
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($case)"
