# Shell functions of the tests of waits, hotkeys and screen colours; sourced, not run.
#
# Every wait is bounded: vlt runs under timeout, and wait_for gives up after ten seconds.

test=$1 vlt=$2 client=$3
work=${BRENVIK_DESKTOP_WORK:?runs under tests/system/with-desktop}/desktop-tools-$test
mkdir -p "$work"
cd "$work"

# wait_for
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

background=()
cleanup() {
    for p in "${background[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL ($test): $*" >&2
    [ -e err.txt ] && sed 's/^/  vlt: /' err.txt >&2
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the client in the background with a log and its arguments; waits for the line that
# says it is up (given first).
start_client() {
    local log=$1 ready=$2
    shift 2
    "$client" "$work/$log" "$@" &
    background+=($!)
    wait_for grep -q "^$ready" "$work/$log" || fail "the client did not say '$ready'"
}

# Starts vlt on script.vlt (from standard input) in the background; its pid in vlt_pid.
start_vlt() {
    cat >script.vlt
    timeout 60 "$vlt" script.vlt "$@" >out.txt 2>err.txt </dev/null &
    vlt_pid=$!
    background+=($vlt_pid)
}

# Waits for vlt to end and gives its exit status in vlt_status.
end_vlt() {
    vlt_status=0
    wait "$vlt_pid" || vlt_status=$?
}

# The vlt process itself (vlt runs under timeout, whose child it is).
vlt_process() { pgrep -P "$vlt_pid" | head -n1; }

# Whether the process sleeps in its event loop (the ppoll system call of vlt's loop, 271 on
# x86-64, or the poll of Qt's, 7), twice 50 ms apart: the run is suspended, not between lines.
sleeping() {
    local call
    call=$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null) || return 1
    [ "$call" == 271 ] || [ "$call" == 7 ] || return 1
    sleep 0.05
    call=$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null) || return 1
    [ "$call" == 271 ] || [ "$call" == 7 ]
}

# Whether vlt has printed the line given and is suspended.
parked() {
    grep -qx "$1" out.txt 2>/dev/null || return 1
    local pid
    pid=$(vlt_process) || return 1
    [ -n "$pid" ] && sleeping "$pid"
}

