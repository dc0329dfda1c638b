# The scenes of the help pages' screenshots, run on a private desktop by tools/make-screenshots:
#
#   take.sh VELTRA GRAB_SCREEN OUT_DIR
#
# Each scene starts veltra, brings its windows to known places with xdotool and grabs that part
# of the screen into OUT_DIR/NAME.png.
veltra=$1 grab=$2 out=$3 case=screenshots
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/system/ide/environment.sh" shots

# frame WINDOW: "X Y WIDTH HEIGHT" of the window with the window manager's frame around it.
frame() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4}
        /Absolute upper-left Y/{y=$4} /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print x, y, w, h}')
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# shoot NAME X Y WIDTH HEIGHT: that part of the screen, once the windows have painted.
shoot() {
    sleep 1
    "$grab" "$out/$1.png" "$2" "$3" "$4" "$5" || fail "cannot grab $1"
}

cat >greet.vlt <<'VLT'
REM Greets three times, counting
%N = 0
REPEAT
  %N = @SUCC(%N)
  GOSUB GREET
UNTIL @EQUAL(%N,3)
EXIT
:GREET
  %G = Hello number %N
  INFO %G
EXIT
VLT
cat >tidy.vlt <<'VLT'
REM Moves the notes of the day into their folder
MKDIR notes
RUN "mv *.txt notes", WAIT
VLT
mkdir -p "$(dirname "$ini")"
cat >"$ini" <<INI
[Session]
Count=2
Active=2
Script1=$work/tidy.vlt
Line1=1
Column1=1
Script2=$work/greet.vlt
Line2=10
Column2=3
INI

# The environment: the bar, two scripts, a breakpoint, the run stopped there, the watch window.
start --
script=$(window "$work/greet.vlt") || exit 1
xdotool windowmove --sync "$main" 0 0
xdotool windowmove --sync "$script" 0 110 windowsize --sync "$script" 560 380
# Breakpoint at Cursor, from the editor's popup menu (the caret came back on line 10).
press "$script" Menu
sleep 0.5
xdotool key Down Down Down Down Return
press "$script" F9
id=$(window "Script Error") || exit 1
answer "$id" Return
menu r w
watch=$(window "Watch Variables") || exit 1
xdotool windowmove --sync "$watch" 580 110 windowsize --sync "$watch" 420 380
shoot environment 0 0 1010 520
press "$script" ctrl+F2
quit

# The error dialog with the check's hint.
printf 'REM Says hello\nINFOO Hello\n' >typo.vlt
start -- --edit typo.vlt
script=$(window "$work/typo.vlt") || exit 1
press "$script" F9
id=$(window "Script Error") || exit 1
read -r x y w h < <(frame "$id")
shoot error-dialog "$x" "$y" "$w" "$h"
answer "$id" Return
quit
