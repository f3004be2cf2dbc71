#!/usr/bin/env bash
# The real window under Xvfb, driven from outside: the brush toggle and a click leave a dot,
# Ctrl+Z takes it away; the fill toggle, the red pencil and a click fill a region red; a stamp
# placed from the stamp bar is dragged with the mouse; a new text takes typed keys. Stopped,
# the app saves the drawing; started again with --open, it shows it; Ctrl+Q ends it.
# Usage: window_smoke.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_smoke.sh APP_BINARY}
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
start_xvfb
start_app --screen 360x640 --page heart1
# The window's class is the menu entry's id, so the desktop links the two.
wm_class=$(timeout 10 xprop -id "$WID" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "com.kleurboek.coloringbook", "com.kleurboek.coloringbook"' ] ||
  fail "the window's class is $wm_class"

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
# The bar shows that it scrolls, then stands still.
wait_for_log "WindowManager: the stamp bar's scroll hint is done"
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
wait_for_log "WindowManager: the font bar's scroll hint is done"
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
# On a loaded machine the focus may come late and the keys go nowhere: type again then.
typed=""
for _ in $(seq 3); do
  timeout 10 xdotool windowfocus --sync "$WID" || true
  timeout 10 xdotool type --delay 60 "Hi"
  for _ in $(seq 25); do
    timeout 10 import -window root -crop "$TEXT_BOX" "$WORK/typed.png"
    diff=$(compare -metric AE "$WORK/placeholder.png" "$WORK/typed.png" null: 2>&1 || true)
    if [ "${diff%% *}" -gt 200 ] 2>/dev/null; then typed=yes; break; fi
    sleep 0.2
  done
  [ -n "$typed" ] && break
done
[ -n "$typed" ] || fail "the text did not change when keys were typed"
timeout 10 xdotool key Return

kill -0 "$APP_PID" 2>/dev/null || fail "the app exited early"

# Asked to stop, the app leaves its loop and exits cleanly.
kill -TERM "$APP_PID"
wait_app_end "SIGTERM"
grep -qxF "App: stopped in order: writes finished, preferences closed" "$WORK/app.log" ||
  fail "the app did not end in order"
[ ! -e "$WORK/data/preferences.sqlite-wal" ] && [ ! -e "$WORK/data/preferences.sqlite-shm" ] ||
  fail "the preferences were left open"

# The stop saved the drawing; the next start reopens it by its name.
NAME=$(cd "$WORK/data" && ls -- *_clean.png 2>/dev/null | head -n1)
[ -n "$NAME" ] || fail "no drawing was saved on the way out"
NAME=${NAME%_clean.png}
start_app --screen 360x640 --open "$NAME"
wait_for_log "App: the canvas is ready for input"
wait_for red $((X + HX)) $((Y + HY))

key ctrl+q
wait_app_end "Ctrl+Q"
echo "window smoke: tool toggles, a dot, ctrl+z, a red fill, a dragged stamp and a typed text seen, clean exit, the drawing reopened"
