#!/usr/bin/env bash
# The real window under Xvfb, driven from outside: the brush toggle and a click leave a dot,
# Ctrl+Z takes it away; the fill toggle, the red pencil and a click fill a region red; a stamp
# placed from the stamp bar is dragged with the mouse; a new text takes typed keys. Stopped,
# the app saves the drawing; started again with --open, it shows it; Ctrl+Q ends it.
# Usage: window_smoke.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_smoke.sh APP_BINARY}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "window smoke: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
  local pid
  for pid in "$APP_PID" "$XVFB_PID"; do
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "window smoke: $*" >&2
  echo "--- app log" >&2
  cat "$WORK/app.log" >&2 || true
  exit 1
}

# A free display: Xvfb picks it and writes its number to the descriptor.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || { cat "$WORK/xvfb.log" >&2; fail "Xvfb did not start"; }
  sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb gave no display number"
DISPLAY=":$(head -n1 "$WORK/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

mkdir -p "$WORK/data"
# The window's GL and D-Bus libraries, loaded and unloaded by SDL, keep allocations that the
# leak checker cannot name; the headless tests check our own code for leaks.
ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  "$APP" --data "$WORK/data" --screen 360x640 --page heart1 >"$WORK/app.log" 2>&1 &
APP_PID=$!

WID=$(timeout 20 xdotool search --sync --onlyvisible --name "Coloring Book" | head -n1) ||
  fail "no window appeared"
[ -n "$WID" ] || fail "no window appeared"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$WID")"  # sets X, Y, WIDTH, HEIGHT

# The colour of one root-window pixel as "R,G,B".
pixel() {
  timeout 10 import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Waits up to 10 s for the pixel to be white, painted (not white), red, not red or lit (a
# toggle on).
wait_for() {
  local want=$1 x=$2 y=$3 c=""
  for _ in $(seq 50); do
    c=$(pixel "$x" "$y" || true)
    case "$want:$c" in
      white:255,255,255) return 0 ;;
      lit:227,219,255) return 0 ;;
      red:*) if [ -n "$c" ]; then
          IFS=, read -r r g b <<<"$c"
          [ "$r" -gt 180 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] && return 0
        fi ;;
      notred:*) if [ -n "$c" ]; then
          IFS=, read -r r g b <<<"$c"
          { [ "$r" -le 180 ] || [ "$g" -ge 100 ] || [ "$b" -ge 100 ]; } && return 0
        fi ;;
      painted:*) if [ -n "$c" ]; then
          IFS=, read -r r g b <<<"$c"
          { [ "$r" -lt 200 ] || [ "$g" -lt 200 ] || [ "$b" -lt 200 ]; } && return 0
        fi ;;
    esac
    kill -0 "$APP_PID" 2>/dev/null || fail "the app exited"
    sleep 0.2
  done
  fail "pixel ($x,$y) is '$c', not $want"
}

# The canvas is white from the first frame, long before it takes input: wait for the app to
# say it is ready (up to 60 s, for a loaded machine).
wait_for_log() {
  for _ in $(seq 600); do
    grep -qxF "$1" "$WORK/app.log" && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "the app exited"
    sleep 0.1
  done
  fail "the app never logged '$1'"
}

# Window pixels (origin top-left) at 360 x 640: the layout's units are 0.8 px there. The tool
# row's toggles sit 80 px above the bottom, LineButton at x 22 and FillButton at x 66; with the
# strip at its start, the red pencil is the second, at x 74, 20 px above the bottom.
LINE_X=22
FILL_X=66
TOOLS_Y=560
RED_X=74
RED_Y=620
# Inside a lit toggle, beside its icon; the colour badge of the fill toggle.
LINE_LIT_X=8
FILL_LIT_X=50
BADGE_X=78
BADGE_Y=570
# A white spot above the page, and a point inside the page's inner heart.
CX=180
CY=90
HX=180
HY=264
click() { timeout 10 xdotool mousemove --window "$WID" "$1" "$2" click 1; }
wait_for_log "App: the canvas is ready for input"
# The strip scrolls once to show that it can; the pencils stand still after it.
wait_for_log "ComplexColorbar: scroll demonstration done"
wait_for white $((X + CX)) $((Y + CY))

click "$LINE_X" "$TOOLS_Y"
wait_for lit $((X + LINE_LIT_X)) $((Y + TOOLS_Y))
click "$CX" "$CY"
wait_for painted $((X + CX)) $((Y + CY))
# The brush dot is small: a pixel a little further off stays white.
wait_for white $((X + CX + 20)) $((Y + CY))

timeout 10 xdotool windowfocus --sync "$WID" || true
timeout 10 xdotool key --clearmodifiers ctrl+z
wait_for white $((X + CX)) $((Y + CY))

click "$FILL_X" "$TOOLS_Y"
wait_for lit $((X + FILL_LIT_X)) $((Y + TOOLS_Y))
click "$RED_X" "$RED_Y"
wait_for red $((X + BADGE_X)) $((Y + BADGE_Y))
click "$HX" "$HY"
wait_for red $((X + HX)) $((Y + HY))

# The stamp tool, the bar's first stamp (a heart) on the placement grid's first cell, and
# a mouse drag that takes it to the white below the page.
STAMP_X=110
FIRST_STAMP_X=24
BAR_Y=612
CELL_X=116
CELL_Y=150
TO_X=180
TO_Y=440
click "$STAMP_X" "$TOOLS_Y"
wait_for lit $((X + STAMP_X - 14)) $((Y + TOOLS_Y))
wait_for white $((X + TO_X)) $((Y + TO_Y))
# The stamp bar has slid up: the heart's tile shows.
wait_for red $((X + FIRST_STAMP_X)) $((Y + BAR_Y))
click "$FIRST_STAMP_X" "$BAR_Y"
wait_for painted $((X + CELL_X)) $((Y + CELL_Y))
timeout 10 xdotool mousemove --window "$WID" "$CELL_X" "$CELL_Y" mousedown 1
for i in $(seq 1 12); do
  timeout 10 xdotool mousemove --window "$WID" $((CELL_X + (TO_X - CELL_X) * i / 12)) \
    $((CELL_Y + (TO_Y - CELL_Y) * i / 12))
  sleep 0.05
done
timeout 10 xdotool mouseup 1
wait_for painted $((X + TO_X)) $((Y + TO_Y))
wait_for white $((X + CELL_X)) $((Y + CELL_Y))

# The text tool and its first font: a new text at the default place, the keyboard open for it;
# typed keys replace the placeholder, so the box's picture changes.
TEXT_X=198
FONT_X=61
FONT_Y=616
TEXT_BOX="80x40+$((X + 140))+$((Y + 194))"
click "$TEXT_X" "$TOOLS_Y"
wait_for lit $((X + TEXT_X - 14)) $((Y + TOOLS_Y))
# The font bar slides up where the stamp bar was; a click that comes while it still moves may
# miss its button, so the click is repeated until the new text's done button shows.
DONE_X=265
DONE_Y=143
wait_for notred $((X + FIRST_STAMP_X)) $((Y + BAR_Y))
made=""
for _ in $(seq 5); do
  click "$FONT_X" "$FONT_Y"
  for _ in $(seq 10); do
    c=$(pixel $((X + DONE_X)) $((Y + DONE_Y)) || true)
    [ -n "$c" ] && [ "$c" != "255,255,255" ] && { made=yes; break; }
    sleep 0.2
  done
  [ -n "$made" ] && break
done
[ -n "$made" ] || fail "no text was made from the font bar"
# The placeholder settles once the text has come alive: two equal pictures in a row.
timeout 10 import -window root -crop "$TEXT_BOX" "$WORK/placeholder.png"
for _ in $(seq 50); do
  timeout 10 import -window root -crop "$TEXT_BOX" "$WORK/again.png"
  same=$(compare -metric AE "$WORK/placeholder.png" "$WORK/again.png" null: 2>&1 || true)
  [ "${same%% *}" = "0" ] && break
  mv "$WORK/again.png" "$WORK/placeholder.png"
done
timeout 10 xdotool windowfocus --sync "$WID" || true
timeout 10 xdotool type --delay 60 "Hi"
typed=""
for _ in $(seq 50); do
  timeout 10 import -window root -crop "$TEXT_BOX" "$WORK/typed.png"
  diff=$(compare -metric AE "$WORK/placeholder.png" "$WORK/typed.png" null: 2>&1 || true)
  if [ "${diff%% *}" -gt 200 ] 2>/dev/null; then typed=yes; break; fi
  sleep 0.2
done
[ -n "$typed" ] || fail "the text did not change when keys were typed"
timeout 10 xdotool key Return

kill -0 "$APP_PID" 2>/dev/null || fail "the app exited early"

# Asked to stop, the app leaves its loop and exits cleanly.
kill -TERM "$APP_PID"
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the app did not stop within 10 s"
rc=0
wait "$APP_PID" || rc=$?
APP_PID=""
[ "$rc" -eq 0 ] || fail "the app exited with $rc"
grep -qxF "App: stopped in order: writes finished, preferences closed" "$WORK/app.log" ||
  fail "the app did not end in order"
[ ! -e "$WORK/data/preferences.sqlite-wal" ] && [ ! -e "$WORK/data/preferences.sqlite-shm" ] ||
  fail "the preferences were left open"

# The stop saved the drawing; the next start reopens it by its name.
NAME=$(cd "$WORK/data" && ls -- *_clean.png 2>/dev/null | head -n1)
[ -n "$NAME" ] || fail "no drawing was saved on the way out"
NAME=${NAME%_clean.png}
ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  "$APP" --data "$WORK/data" --screen 360x640 --open "$NAME" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name "Coloring Book" | head -n1) ||
  fail "no window appeared for the reopened drawing"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$WID")"
wait_for_log "App: the canvas is ready for input"
wait_for red $((X + HX)) $((Y + HY))

timeout 10 xdotool windowfocus --sync "$WID" || true
timeout 10 xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "Ctrl+Q did not end the app within 10 s"
rc=0
wait "$APP_PID" || rc=$?
APP_PID=""
[ "$rc" -eq 0 ] || fail "the reopened app exited with $rc"
echo "window smoke: tool toggles, a dot, ctrl+z, a red fill, a dragged stamp and a typed text seen, clean exit, the drawing reopened"
