#!/usr/bin/env bash
# System tests of RUN, PLAY and CLIPBOARD, run by vlt on the private desktop of with-desktop.
#
#   programs_test.sh TEST VLT HELPER CLIPBOARD_MANAGER VELTRA
#
# Every wait is bounded: vlt and the background helpers run under timeout, a poll gives up
# after ten seconds, and whatever the test started in the background is ended when it exits.
set -euo pipefail

test=$1 vlt=$2 helper=$3 manager=$4 veltra=$5
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/programs
mkdir -p "$work"
cd "$work"

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

background=()
end_background() {
    local p
    # (A stopped process takes the signal once it is continued.)
    for p in "${background[@]}"; do kill "$p" 2>/dev/null && kill -CONT "$p" 2>/dev/null || true; done
    for p in "${background[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap end_background EXIT

# Runs a script (from standard input) with vlt; its arguments follow, from %2 on (%1 is the
# script's own name). The run ends after the last line whatever that line does, so a script whose
# end must wait for a program has a line after the RUN ... WAIT.
run_script() {
    cat >script.vlt
    local status=0
    timeout 30 "$vlt" script.vlt "$@" || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status"
}

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

expect_file() {
    local file=$1 expected=$2
    [ "$(cat "$file")" == "$expected" ] ||
        fail "$file holds:"$'\n'"$(cat "$file")"$'\n'"expected:"$'\n'"$expected"
}

case $test in
run-arguments)
    # The words reach the program as written: no shell sees them, so nothing is expanded,
    # substituted, redirected or run.
    # The files are named relative to the working directory: a script line holds at most 255
    # characters once %2.. are put in, and the helper's path alone may be long.
    run_script "$helper" argv.log pwned <<'EOF'
%Q = @CHR(34)
RUN %2 record %3 a;b $(id) `id` $HOME %Qtwo  words%Q |&* ;touch %4 >%4 *, WAIT
REM end
EOF
    expect_file argv.log "[a;b]
[\$(id)]
[\`id\`]
[\$HOME]
[two  words]
[|&*]
[;touch]
[pwned]
[>pwned]
[*]"
    [ ! -e pwned ] || fail "a shell ran the words"
    ;;

run-wait)
    # With WAIT the next line runs once the program has ended; without, at once.
    run_script "$helper" "$work/order.log" <<'EOF'
RUN %2 linger 1500 %3 program-ended, WAIT
RUN %2 record %3 next-line, WAIT
RUN %2 linger 1500 %3 no-wait-ended
RUN %2 record %3 no-wait-next, WAIT
RUN no-such-program-here, WAIT
RUN %2 record %3 missing-ok=@OK(), WAIT
REM end
EOF
    wait_for grep -q no-wait-ended order.log || fail "the program without WAIT did not end"
    expect_file order.log "program-ended
[next-line]
[no-wait-next]
[missing-ok=]
no-wait-ended"
    ;;

run-reaped)
    # Programs that end while the script runs on are reaped at once: vlt keeps no zombie
    # children, whether it waited for them or not.
    run_script "$helper" "$work/reaped.log" <<'EOF'
%Q = @CHR(34)
RUN %2 record %3 one
RUN %2 record %3 two
RUN %2 linger 100 %3 three, WAIT
RUN no-such-program-here
WAIT 1
RUN /bin/sh -c %Qps -o stat= -o pid= -o args= --ppid $PPID > children.log%Q, WAIT
REM end
EOF
    # one and two ran side by side: either may have written first.
    [ "$(LC_ALL=C sort reaped.log)" == "$(printf '[one]\n[two]\nthree')" ] ||
        fail "reaped.log holds:"$'\n'"$(cat reaped.log)"
    # The only child then was the shell that listed them.
    [ "$(wc -l <children.log)" -eq 1 ] && grep -q "ps -o stat" children.log ||
        fail "vlt's children at the end:"$'\n'"$(cat children.log)"
    ;;

run-wait-pidns)
    # In a PID namespace of its own vlt is process 1 and the programs it starts get numbers of 32
    # and less; RUN ... WAIT still waits for them.
    if ! unshare --pid --fork --kill-child true 2>/dev/null; then
        echo "SKIP ($test): unshare --pid is not permitted here"
        exit 77
    fi
    cat >script.vlt <<'EOF'
%Q = @CHR(34)
RUN %2 linger 700 %3 program-ended, WAIT
RUN %2 record %3 next-line, WAIT
RUN /bin/sh -c %Qecho $$ > %4%Q, WAIT
REM end
EOF
    status=0
    timeout 30 unshare --pid --fork --kill-child "$vlt" script.vlt "$helper" "$work/ns.log" \
        "$work/ns-pid.log" || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status"
    [ "$(cat ns-pid.log)" -le 32 ] || fail "the started program was process $(cat ns-pid.log)"
    expect_file ns.log "program-ended
[next-line]"
    ;;

run-wait-reused-pid)
    # RUN ... WAIT waits for the program it started, not for the process that is given the same
    # process id once that program has ended: in a PID namespace of its own the test hands the
    # ended program's number to a "sleep 30" at once, and vlt must end while that still runs.
    if ! unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
        echo "SKIP ($test): unshare --pid --mount-proc is not permitted here"
        exit 77
    fi
    cat >script.vlt <<'EOF'
%Q = @CHR(34)
RUN /bin/sh -c %Qecho $$ > %2%Q, WAIT
INFO done
REM end
EOF
    cat >inside.sh <<'EOF'
vlt=$1 work=$2
rm -f "$work/started.pid"
# Numbers above 32, so that only the reuse can make a difference.
echo 1000 >/proc/sys/kernel/ns_last_pid
"$vlt" script.vlt "$work/started.pid" >"$work/reuse.out" &
vlt_pid=$!
for _ in $(seq 1 500); do [ -s "$work/started.pid" ] && break; sleep 0.01; done
n=$(cat "$work/started.pid")
# Until vlt has reaped it, the number is still the ended program's.
for _ in $(seq 1 500); do kill -0 "$n" 2>/dev/null || break; sleep 0.001; done
echo $((n - 1)) >/proc/sys/kernel/ns_last_pid
sleep 30 &
reused=$!
echo "$reused" >"$work/reused.pid"
echo "$n" >"$work/ended.pid"
wait "$vlt_pid"
kill -0 "$reused" 2>/dev/null && echo running >"$work/reused.state"
kill "$reused"
EOF
    rm -f reused.state
    timeout 60 unshare --pid --fork --kill-child --mount-proc bash inside.sh "$vlt" "$work" ||
        fail "the run in the namespace failed"
    if [ "$(cat reused.pid)" != "$(cat ended.pid)" ]; then
        echo "SKIP ($test): the process id $(cat ended.pid) could not be handed on"
        exit 77
    fi
    expect_file reuse.out "done"
    [ -e reused.state ] || fail "RUN ... WAIT waited for the process it did not start"
    ;;

run-pipes)
    # A started program does not hold vlt's pipes: vlt piped into cat ends at once although the
    # program it started runs on. Standard output and error that are a file or a terminal are
    # the program's too; a pipe is replaced by /dev/null. Standard input is always /dev/null.
    cat >script.vlt <<'EOF'
%Q = @CHR(34)
RUN %4 streams %2, WAIT
RUN /bin/sh -c %Qecho $$ > %3; exec sleep 30%Q
WAIT 1
EOF
    rm -f sleeper.pid
    timeout 20 "$vlt" script.vlt "$work/piped.log" "$work/sleeper.pid" "$helper" 2>&1 |
        cat >piped.out
    # cat has ended, so nothing holds the pipe: had the program that still runs been given it,
    # cat would wait for that program's end. (vlt may end before the program has written its
    # process id.)
    wait_for test -s sleeper.pid || fail "the started program did not write its process id"
    kill -0 "$(cat sleeper.pid)" 2>/dev/null || fail "the started program did not run on"
    background+=("$(cat sleeper.pid)")
    expect_file piped.log "/dev/null
/dev/null
/dev/null"
    rm -f sleeper.pid
    timeout 20 "$vlt" script.vlt "$work/filed.log" "$work/sleeper.pid" "$helper" \
        >"$work/filed.out" 2>"$work/filed.err" || fail "vlt failed"
    wait_for test -s sleeper.pid || fail "the started program did not write its process id"
    background+=("$(cat sleeper.pid)")
    expect_file filed.log "/dev/null
$work/filed.out
$work/filed.err"
    ;;

runh-windowless)
    # RUNH, RUNM and RUNZ of programs that never map a window: vlt ends at once, without
    # waiting the five seconds a first window is looked for. The programs run for twelve
    # seconds: vlt ends while they still run, which only such waits (three of them take
    # fifteen) would prevent. vlt may end before the programs have written their process ids.
    cat >script.vlt <<'EOF'
%Q = @CHR(34)
RUNH /bin/sh -c %Qecho $$ >> %2; exec sleep 12%Q
RUNM /bin/sh -c %Qecho $$ >> %2; exec sleep 12%Q
RUNZ /bin/sh -c %Qecho $$ >> %2; exec sleep 12%Q
EOF
    rm -f windowless.pids
    timeout 20 "$vlt" script.vlt "$work/windowless.pids" || fail "vlt failed"
    three() { [ "$(wc -l <windowless.pids 2>/dev/null)" = 3 ]; }
    wait_for three || fail "not three programs started: $(cat windowless.pids)"
    while read -r p; do
        kill -0 "$p" 2>/dev/null || fail "vlt ended after its program $p"
        background+=("$p")
    done <windowless.pids
    ;;

script-program)
    # A script whose first line is "#!/usr/bin/env vlt" runs as a program of its own, with its
    # arguments.
    printf '#!/usr/bin/env vlt\nINFO ran with %%2\n' >program.vlt
    chmod +x program.vlt
    out=$(PATH="$(dirname "$vlt"):$PATH" timeout 30 ./program.vlt word) || fail "the script failed"
    [ "$out" == "ran with word" ] || fail "the script printed '$out'"
    ;;

play-wait)
    # ALSA's default output is the file plugin writing into a FIFO, which the helper empties only
    # as fast as the sound would play: the output takes real time, as a sound card does. While
    # an asynchronous sound plays, programs start and end, and the sound must play on unharmed.
    # For the asynchronous one the helper is held (stopped) until the script has reached its
    # next line: only a PLAY that goes on at once, before the sound is out, lets it get there.
    sox -n -r 8000 -c 1 -b 16 -e signed-integer tone.wav synth 1.5 sine 440
    sox tone.wav -t raw expected.raw
    size=$(stat -c %s expected.raw)
    cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/sound.fifo"
    format "raw"
}
EOF
    for mode in sync async; do
        rm -f sound.fifo played.raw sizes.log
        mkfifo sound.fifo
        # (The helper ends by itself once the sound output is closed, or when it is not opened
        # within 30 s.)
        "$helper" pace sound.fifo played.raw 16000 &
        pacer=$!
        background+=($pacer)
        wait_arg=$([ $mode == sync ] && echo wait || echo W)
        cat >script.vlt <<EOF
PLAY %2, $wait_arg
%A = @OK()
RUN %3 filesize %4 %5, WAIT
RUN /bin/true
RUN /bin/true
RUN /bin/true
RUN %3 record %5 ok=%A, WAIT
REM end
EOF
        args=("$work/tone.wav" "$helper" "$work/played.raw" "$work/sizes.log")
        status=0
        if [ $mode == sync ]; then
            timeout 30 "$vlt" script.vlt "${args[@]}" || status=$?
        else
            # Held once it has its input open, before it has read anything.
            wait_for test -e played.raw || fail "the sound output helper did not start"
            kill -STOP $pacer
            timeout 30 "$vlt" script.vlt "${args[@]}" &
            run=$!
            background+=($run)
            wait_for test -s sizes.log || fail "async: the next line did not run while the sound played"
            kill -CONT $pacer
            wait $run || status=$?
        fi
        [ $status -eq 0 ] || fail "$mode: vlt exited with $status"
        wait_for bash -c "! kill -0 $pacer 2>/dev/null" || fail "the sound output was not closed"
        wait $pacer || fail "the pacer failed"
        cmp -s played.raw expected.raw || fail "$mode: the samples played differ from the file's"
        at_next_line=$(head -n1 sizes.log)
        [ "$(tail -n1 sizes.log)" == "[ok=1]" ] || fail "$mode: @OK was not 1"
        # The FIFO holds at most 4096 bytes the helper has not read yet. As the helper reads at
        # the sound's own rate, a next line that found all but those read came after all but
        # the last quarter second of the sound's 1.5 s had played: PLAY ... WAIT took the
        # file's duration.
        if [ $mode == sync ]; then
            [ "$at_next_line" -ge $((size - 4096)) ] ||
                fail "sync: the next line ran after only $at_next_line of $size bytes"
        else
            [ "$at_next_line" -lt $((size - 4096)) ] ||
                fail "async: the next line waited for $at_next_line of $size bytes"
        fi
        echo "$mode: $at_next_line of $size bytes played before the next line"
    done
    ;;

no-desktop)
    # No sound card and no display: PLAY, BEEP and CLIPBOARD report failure through @OK at once,
    # and the script goes on.
    sox -n -r 8000 -c 1 -b 16 -e signed-integer tone.wav synth 1.5 sine 440
    echo 'pcm.!default { type hw card 99 }' >"$HOME/.asoundrc"
    (
        unset DISPLAY
        run_script "$work/tone.wav" "$helper" nodesk.log <<'EOF'
PLAY %2, WAIT
RUN %3 record %4 play=@OK(), WAIT
PLAY SystemAsterisk
RUN %3 record %4 event=@OK(), WAIT
BEEP
RUN %3 record %4 beep=@OK(), WAIT
CLIPBOARD APPEND, text
RUN %3 record %4 append=@OK(), WAIT
CLIPBOARD CLEAR
RUN %3 record %4 clear=@OK(), WAIT
REM end
EOF
    )
    expect_file nodesk.log "[play=]
[event=]
[beep=]
[append=]
[clear=]"
    ;;

veltra)
    # veltra's unattended run has the real services too: the sound file's samples reach the
    # output, and the text it appends to the clipboard (Qt's) is served while it runs.
    sox -n -r 8000 -c 1 -b 16 -e signed-integer tone.wav synth 0.5 sine 440
    sox tone.wav -t raw expected.raw
    cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/played.raw"
    format "raw"
}
EOF
    printf 'from xclip' | xclip -i -selection clipboard
    cat >script.vlt <<'EOF'
%Q = @CHR(34)
PLAY %2, WAIT
RUN %3 record %4 play=@OK(), WAIT
CLIPBOARD APPEND, from veltra
RUN %3 record %4 append=@OK(), WAIT
RUN /bin/sh -c %Qxclip -o -selection clipboard > clip.log%Q, WAIT
REM end
EOF
    status=0
    timeout 30 "$veltra" script.vlt "$work/tone.wav" "$helper" veltra.log >veltra.out 2>&1 ||
        status=$?
    [ $status -eq 0 ] || fail "veltra exited with $status: $(cat veltra.out)"
    cmp -s played.raw expected.raw || fail "the samples played differ from the file's"
    expect_file veltra.log "[play=1]
[append=1]"
    expect_file clip.log "$(printf 'from xclip\r\nfrom veltra')"
    ;;

clipboard)
    # Another program's text is read and appended to; the result is served to other programs
    # while the script runs; CLEAR leaves no text.
    printf 'from xclip é' | xclip -i -selection clipboard
    run_script "$work/out.log" <<'EOF'
%Q = @CHR(34)
CLIPBOARD APPEND, appended
RUN /bin/sh -c %Qxclip -o -selection clipboard > %2%Q, WAIT
CLIPBOARD CLEAR
RUN /bin/sh -c %Qxclip -o -selection clipboard >> %2 2>/dev/null || echo . no text >> %2%Q, WAIT
CLIPBOARD APPEND, first
CLIPBOARD APPEND, second
RUN /bin/sh -c %Qxclip -o -selection clipboard >> %2%Q, WAIT
REM end
EOF
    expect_file out.log "$(printf 'from xclip é\r\nappended. no text\nfirst\r\nsecond')"
    ;;

clipboard-image)
    # An image alone on the clipboard is no text, whatever target it is asked for under.
    printf '\x89PNG\r\n\x1a\nIHDR plain bytes' >picture.png
    timeout 30 xclip -i -selection clipboard -t image/png picture.png
    wait_for xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 || fail "xclip owns nothing"
    run_script <<'EOF' >out.log
INFO [@CLIPBRD()]
CLIPBOARD APPEND, text
INFO [@CLIPBRD()]
EOF
    expect_file out.log "[]
[text]"
    ;;

clipboard-kept)
    # The keepers on this test's display (other desktops may have their own).
    keepers() {
        local p
        for p in $(pgrep -f -x "vlt --serve-clipboard"); do
            tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$p"
        done
        return 0
    }
    # With a clipboard manager the manager takes the text, and no keeper is left.
    timeout 60 "$manager" >manager.log &
    managing=$!
    background+=($managing)
    wait_for grep -q ready manager.log || fail "the clipboard manager did not start"
    run_script <<'EOF'
CLIPBOARD APPEND, kept after vlt
EOF
    grep -q saved manager.log || fail "the manager was not given the text"
    [ "$(timeout 10 xclip -o -selection clipboard)" == "kept after vlt" ] ||
        fail "the text did not stay"
    [ -z "$(keepers)" ] || fail "a keeper runs beside the manager"
    kill $managing
    wait $managing 2>/dev/null || true
    # Without one a process of vlt's own keeps serving the text after vlt has ended, until
    # another program takes the clipboard; it holds none of vlt's descriptors, so a pipe from vlt
    # ends with vlt.
    cat >script.vlt <<'EOF'
CLIPBOARD APPEND, kept without a manager
INFO done
EOF
    timeout 30 "$vlt" script.vlt | cat >piped.out || fail "vlt failed"
    expect_file piped.out "done"
    [ "$(timeout 10 xclip -o -selection clipboard)" == "kept without a manager" ] ||
        fail "the text did not stay without a manager"
    keeper=$(keepers)
    [ -n "$keeper" ] || fail "no keeper runs"
    printf 'taken by xclip' | xclip -i -selection clipboard
    wait_for bash -c "! kill -0 $keeper 2>/dev/null" || fail "the keeper did not end"
    [ "$(timeout 10 xclip -o -selection clipboard)" == "taken by xclip" ] ||
        fail "xclip's text is not served"
    ;;

*)
    fail "no such test"
    ;;
esac
echo "PASS ($test)"
