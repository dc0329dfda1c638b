#!/usr/bin/env bash
# System tests of windows on GNOME: Brenvik is installed from its build tree into a prefix of the
# test's own (the programs, their modules and the GNOME Shell extension, as the package installs
# them), a headless GNOME Shell (with-gnome-shell) finds the extension there, and the installed
# vlt runs scripts against foot (a Wayland terminal without an accessibility tree) and a zenity
# dialog (GTK, which publishes one).
#
#   gnome_test.sh TEST BUILD_DIR KEYBOARD
#
# KEYBOARD is the session's keyboard (gnome_session_keyboard): what it types arrives in the window
# with the focus, which shows that a window was activated.
#
# Every wait is bounded: vlt runs under timeout, and a poll gives up after ten seconds. Exits 77
# (skipped) where GNOME Shell cannot run.
set -euo pipefail

test=$1 build=$2 keyboard=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
uuid=windows@brenvik.org

if [ -z "${BRENVIK_DESKTOP_WORK:-}" ]; then
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/brenvik-prefix.XXXXXX")
    trap 'rm -rf "$prefix"' EXIT
    cmake --install "$build" --prefix "$prefix" >/dev/null
    chmod 755 "$prefix"
    status=0
    BRENVIK_PREFIX=$prefix "$here/with-gnome-shell" --data "$prefix/share" --keyboard "$keyboard" \
        bash "${BASH_SOURCE[0]}" "$test" "$build" "$keyboard" || status=$?
    exit "$status"
fi

vlt=$BRENVIK_PREFIX/bin/vlt
work=$BRENVIK_DESKTOP_WORK/gnome
mkdir -p "$work"
cd "$work"

clients=()
cleanup() {
    for p in "${clients[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL ($test): $*" >&2
    exit 1
}

# wait_for, expect_text
source "$here/../common.sh"

# Runs a script (from standard input) with the installed vlt, keeping its output in out.txt and
# err.txt.
run_script() {
    cat >script.vlt
    local status=0
    timeout 60 "${2:-$vlt}" script.vlt >out.txt 2>err.txt || status=$?
    [ $status -eq "${1:-0}" ] || fail "vlt exited with $status:"$'\n'"$(cat err.txt)"
}

enable_extension() {
    gnome-extensions enable "$uuid" || fail "the extension cannot be enabled"
    # Enabled, the extension takes its name on the bus.
    wait_for gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.GetNameOwner org.brenvik.Windows >/dev/null 2>&1 ||
        fail "the extension did not come up: $(gnome-extensions info "$uuid")"
}

# A window is up once vlt finds it.
start_foot() {
    foot --title="$1" sh -c "$2" >>"$work/foot.log" 2>&1 &
    clients+=($!)
    printf 'INFO @WINEXISTS(%s)\n' "$1" >up.vlt
    wait_for bash -c "'$vlt' up.vlt 2>/dev/null | grep -qx 1" || fail "foot '$1' did not come up"
}

# Types a line with the session's keyboard and waits until it arrives in file $2.
typed_into() {
    printf '%s\n' "$1" >"$BRENVIK_GNOME_KEYS"
    wait_for grep -qx "$1" "$2"
}

case $test in
windows)
    enable_extension
    start_foot Alpha "exec cat > '$work/alpha.txt'"
    start_foot Beta "exec cat > '$work/beta.txt'"
    # Activated, a window has the keyboard: also the first one, while the shell shows its
    # overview.
    for w in Beta Alpha; do
        printf 'WINDOW ACTIVATE,%s\nINFO ok=@OK()\n' "$w" | run_script
        expect_text "$w's activation" "$(cat out.txt)" "ok=1"
        file=$work/$(echo "$w" | tr A-Z a-z).txt
        typed_into "to $w" "$file" || fail "the keys did not reach $w: $(cat "$work"/*.txt)"
    done
    # Found by the beginning of its title in either case, moved and sized; a top or left of -1
    # keeps the place.
    run_script <<'EOF2'
INFO @WINEXISTS(alp)|@WINEXISTS(BETA)|@WINEXISTS(Gamma)
WINDOW ACTIVATE,alp
INFO ok=@OK()
WINDOW POSITION,alpha,140,130,500,350
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
WINDOW POSITION,alpha,-1,-1,420,300
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
EOF2
    expect_text "the output" "$(cat out.txt)" "1|1|
ok=1
130 140 500 350
130 140 420 300"
    # Maximised it fills the monitor below the top bar; NORMAL puts it back where it was.
    run_script <<'EOF2'
WINDOW MAXIMIZE,alpha
INFO @WINPOS(alpha,left) @WINPOS(alpha,width)
WINDOW NORMAL,alpha
INFO @WINPOS(alpha,left) @WINPOS(alpha,top) @WINPOS(alpha,width) @WINPOS(alpha,height)
EOF2
    expect_text "the output" "$(cat out.txt)" "0 1280
130 140 420 300"
    # Minimised it is still found; ACTIVATE shows it again where it was, with the keyboard.
    run_script <<'EOF2'
WINDOW ICONIZE,alpha
INFO ok=@OK() there=@WINEXISTS(alpha)
WINDOW ACTIVATE,beta
EOF2
    expect_text "the output" "$(cat out.txt)" "ok=1 there=1"
    typed_into "to Beta again" beta.txt || fail "Beta did not get the keyboard: $(cat ./*.txt)"
    run_script <<'EOF2'
WINDOW ACTIVATE,alpha
INFO @WINPOS(alpha,left) @WINPOS(alpha,top)
EOF2
    expect_text "the output" "$(cat out.txt)" "130 140"
    typed_into "to Alpha again" alpha.txt || fail "Alpha did not get the keyboard back"
    # CLOSE ends the window's program.
    run_script <<'EOF2'
WINDOW CLOSE,beta
INFO @OK() gone=@WINEXISTS(beta)
EOF2
    expect_text "the output" "$(cat out.txt)" "1 gone="
    wait_for bash -c "! kill -0 ${clients[1]} 2>/dev/null" || fail "Beta's foot still runs"
    [ ! -s err.txt ] || fail "vlt said: $(cat err.txt)"
    ;;

refused)
    # Only the installed vlt and veltra are answered: a shell's gdbus is refused, and so is a
    # copy of vlt anywhere else.
    enable_extension
    start_foot Alpha "exec sleep 600"
    status=0
    gdbus call --session -d org.brenvik.Windows -o /org/brenvik/Windows \
        -m org.brenvik.Windows1.List >gdbus.txt 2>&1 || status=$?
    [ $status -ne 0 ] || fail "gdbus got the window list: $(cat gdbus.txt)"
    grep -q "org.brenvik.Windows.Error.Refused" gdbus.txt || fail "gdbus got: $(cat gdbus.txt)"
    mkdir -p copy/bin copy/lib
    cp "$vlt" copy/bin/vlt
    cp -r "$BRENVIK_PREFIX/lib/brenvik" copy/lib/
    run_script 0 copy/bin/vlt <<'EOF2'
WINDOW ACTIVATE,Alpha
INFO ok=@OK()
EOF2
    expect_text "the copy's output" "$(cat out.txt)" "ok="
    grep -q "extension refused this program" err.txt || fail "the copy said: $(cat err.txt)"
    ;;

extension-off)
    # Installed but not enabled: one line says how to enable it, windows are not acted on, and
    # a window whose program publishes an accessibility tree is still found; foot publishes none.
    # The extension is on until foot's window is seen, then turned off.
    enable_extension
    start_foot Alpha "exec sleep 600"
    gnome-extensions disable "$uuid"
    wait_for bash -c "! gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.GetNameOwner org.brenvik.Windows >/dev/null 2>&1" ||
        fail "the extension is still on"
    GDK_BACKEND=wayland zenity --info --title "Zenity dialog" --text hello >/dev/null 2>&1 &
    clients+=($!)
    printf 'INFO @WINEXISTS(Zenity dialog)\n' >up.vlt
    wait_for bash -c "'$vlt' up.vlt 2>/dev/null | grep -qx 1" || fail "the zenity dialog was not found"
    run_script <<'EOF2'
INFO @WINEXISTS(zenity)|@WINEXISTS(Alpha)
WINDOW ACTIVATE,zenity
INFO ok=@OK()
WINDOW CLOSE,zenity
INFO ok=@OK()
EOF2
    expect_text "the output" "$(cat out.txt)" "1|
ok=
ok="
    expect_text "the lines about the extension" "$(grep -c 'extension' err.txt)" 1
    grep -q "gnome-extensions enable $uuid" err.txt || fail "vlt said: $(cat err.txt)"
    kill -0 "${clients[1]}" 2>/dev/null || fail "the zenity dialog was closed"
    ;;

*)
    fail "no such test"
    ;;
esac
