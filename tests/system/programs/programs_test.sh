#!/usr/bin/env bash
# System tests of RUN, PLAY and CLIPBOARD, run by vlt on the private desktop of with-desktop.
#
#   programs_test.sh TEST VLT HELPER CLIPBOARD_MANAGER
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds.
set -euo pipefail

test=$1 vlt=$2 helper=$3 manager=$4
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/programs
mkdir -p "$work"
cd "$work"

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# Runs a script (from standard input) with vlt; its arguments follow.
run_script() {
    cat >script.vlt
    local status=0
    timeout 30 "$vlt" script.vlt "$@" || status=$?
    [ $status -eq 0 ] || fail "vlt exited with $status"
}

# Waits until a command succeeds, for at most ten seconds.
wait_for() {
    for _ in $(seq 1 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

expect_file() {
    local file=$1 expected=$2
    [ "$(cat "$file")" == "$expected" ] ||
        fail "$file holds:"$'\n'"$(cat "$file")"$'\n'"expected:"$'\n'"$expected"
}

case $test in
run-arguments)
    # The words reach the program as written: no shell sees them, so nothing is expanded,
    # substituted, redirected or run.
    run_script "$helper" "$work/argv.log" "$work/pwned" <<'EOF'
%Q = @CHR(34)
RUN %1 record %2 a;b $(id) `id` $HOME %Qtwo  words%Q |&* ;touch %3 >%3 *, WAIT
EOF
    expect_file argv.log "[a;b]
[\$(id)]
[\`id\`]
[\$HOME]
[two  words]
[|&*]
[;touch]
[$work/pwned]
[>$work/pwned]
[*]"
    [ ! -e pwned ] || fail "a shell ran the words"
    ;;

run-wait)
    # With WAIT the next line runs once the program has ended; without, at once.
    run_script "$helper" "$work/order.log" <<'EOF'
RUN %1 linger 1500 %2 program-ended, WAIT
RUN %1 record %2 next-line, WAIT
RUN %1 linger 1500 %2 no-wait-ended
RUN %1 record %2 no-wait-next, WAIT
RUN no-such-program-here, WAIT
RUN %1 record %2 missing-ok=@OK(), WAIT
EOF
    wait_for grep -q no-wait-ended order.log || fail "the program without WAIT did not end"
    expect_file order.log "program-ended
[next-line]
[no-wait-next]
[missing-ok=]
no-wait-ended"
    ;;

play-wait)
    # ALSA's default output is the file plugin writing into a FIFO, which the helper empties only
    # as fast as the sound would play: the output takes real time, as a sound card does.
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
        "$helper" pace sound.fifo played.raw 16000 &
        pacer=$!
        wait_arg=$([ $mode == sync ] && echo wait || echo W)
        start=$(date +%s%N)
        run_script "$work/tone.wav" "$helper" "$work/played.raw" "$work/sizes.log" <<EOF
PLAY %1, $wait_arg
%A = @OK()
RUN %2 filesize %3 %4, WAIT
RUN %2 record %4 ok=%A, WAIT
EOF
        elapsed=$((($(date +%s%N) - start) / 1000000))
        wait_for bash -c "! kill -0 $pacer 2>/dev/null" || fail "the sound output was not closed"
        wait $pacer || fail "the pacer failed"
        cmp -s played.raw expected.raw || fail "$mode: the samples played differ from the file's"
        at_next_line=$(head -n1 sizes.log)
        [ "$(tail -n1 sizes.log)" == "[ok=1]" ] || fail "$mode: @OK was not 1"
        # The FIFO holds at most 4096 bytes the helper has not read yet.
        if [ $mode == sync ]; then
            [ "$at_next_line" -ge $((size - 4096)) ] ||
                fail "sync: the next line ran after only $at_next_line of $size bytes"
            # The sound lasts 1.5 s; all but the FIFO's quarter second had to play first.
            [ "$elapsed" -ge 1200 ] || fail "sync: the run took only $elapsed ms"
        else
            [ "$at_next_line" -lt $((size - 4096)) ] ||
                fail "async: the next line waited for $at_next_line of $size bytes"
        fi
        echo "$mode: $at_next_line of $size bytes played before the next line; run $elapsed ms"
    done
    # No sound output at all: PLAY reports failure and the script goes on.
    echo 'pcm.!default { type hw card 99 }' >"$HOME/.asoundrc"
    run_script "$work/tone.wav" "$helper" "$work/nosound.log" <<'EOF'
PLAY %1, WAIT
RUN %2 record %3 ok=@OK(), WAIT
BEEP
EOF
    expect_file nosound.log "[ok=]"
    ;;

clipboard)
    # Another program's text is read and appended to; the result is served to other programs
    # while the script runs; CLEAR leaves no text.
    printf 'from xclip é' | xclip -i -selection clipboard
    run_script "$work/out.log" <<'EOF'
%Q = @CHR(34)
CLIPBOARD APPEND, appended
RUN /bin/sh -c %Qxclip -o -selection clipboard > %1%Q, WAIT
CLIPBOARD CLEAR
RUN /bin/sh -c %Qxclip -o -selection clipboard >> %1 2>/dev/null || echo . no text >> %1%Q, WAIT
CLIPBOARD APPEND, first
CLIPBOARD APPEND, second
RUN /bin/sh -c %Qecho >> %1; xclip -o -selection clipboard >> %1%Q, WAIT
EOF
    expect_file out.log "$(printf 'from xclip é\r\nappended. no text\nfirst\r\nsecond')"
    ;;

clipboard-kept)
    # Without a clipboard manager the text goes with the program; with one, it stays.
    run_script <<'EOF'
CLIPBOARD APPEND, gone with vlt
EOF
    if xclip -o -selection clipboard >/dev/null 2>&1; then fail "a text stayed without a manager"; fi
    "$manager" >manager.log &
    manager_pid=$!
    trap 'kill $manager_pid 2>/dev/null || true' EXIT
    wait_for grep -q ready manager.log || fail "the clipboard manager did not start"
    run_script <<'EOF'
CLIPBOARD APPEND, kept after vlt
EOF
    grep -q saved manager.log || fail "the manager was not given the text"
    [ "$(timeout 10 xclip -o -selection clipboard)" == "kept after vlt" ] ||
        fail "the text did not stay"
    ;;

*)
    fail "no such test"
    ;;
esac
echo "PASS ($test)"
