#!/usr/bin/env bash
# The real window under Xvfb resized from outside, as the user or a window manager does: after
# each new size the app says it saw it and draws the whole window at that size, a drag cut by a
# resize ends cleanly, F11 asks for the whole display and back. A script resizes the
# window too, down to its smallest size and no further.
# Usage: window_resize.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_resize.sh APP_BINARY}
# Room for a landscape window.
XVFB_SCREEN=1400x1200x24
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
start_xvfb

# Waits (up to 20 s) until a picture of the window has its size and is drawn: an area the app
# never drew stays black.
wait_for_window_shot() {
  local size=$1 file="$WORK/shot-$1.png" got="" mean=""
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the app exited at $size"
    if timeout 10 import -window "$WID" "$file" 2>/dev/null; then
      got=$(identify -format '%wx%h' "$file" 2>/dev/null || true)
      mean=$(convert "$file" -colorspace Gray -format '%[fx:int(mean*100)]' info: 2>/dev/null ||
        true)
      [ "$got" = "$size" ] && [ "${mean:-0}" -gt 25 ] && return 0
    fi
    sleep 0.2
  done
  fail "the window's picture is '$got' at brightness '$mean', not a drawn $size"
}

resize_to() {
  timeout 10 xdotool windowsize --sync "$WID" "${1%x*}" "${1#*x}" ||
    fail "xdotool could not resize the window to $1"
  wait_for_log "Screen: resized to $1"
  wait_for_window_shot "$1"
}

start_app --screen 540x960 --page heart1
wait_for_log "App: the canvas is ready for input"
# At the corner, so every size is all on the screen: a picture shows only that part.
timeout 10 xdotool windowmove --sync "$WID" 0 0

# A drag on the page when the window changes size: the stroke ends with the old layout, and the
# button let go afterwards is nothing.
timeout 10 xdotool mousemove --window "$WID" 270 400 mousedown 1
timeout 10 xdotool mousemove --window "$WID" 300 430
resize_to 700x1000
timeout 10 xdotool mouseup 1

resize_to 1280x800
# The drawing shows whole in the wide window, beside the quiet surface, and a click lands on
# the drawing point under it: the inner heart, left white by the cut drag, fills; the small
# heart above it stays white.
[ "$(pixel 100 300)" = "219,217,232" ] || fail "no quiet surface beside the drawing: $(pixel 100 300)"
wait_for white 640 325
timeout 10 xdotool mousemove --window "$WID" 640 325 click 1
wait_for painted 640 325
wait_for white 492 133
resize_to 540x960
# Back in the narrow window the same drawing point shows the fill.
wait_for painted 270 393

# F11 fills the display and gives the window back. Without a window manager nothing resizes
# the window itself: the log shows the key reached the window and not the page.
key F11
wait_for_log "Window: fullscreen"
key F11
wait_for_log "Window: fullscreen off"

key ctrl+q
wait_app_end "Ctrl+Q"

# A script resizes the window itself: its shots have the new sizes, and a size below the
# smallest stops the run with the reason.
cat >"$WORK/resize.txt" <<EOF
until the canvas is ready
resize 700 1000
frames 2
shot $WORK/script-tall.png
resize 1280 800
frames 2
shot $WORK/script-wide.png
resize 200 200
EOF
start_app --screen 540x960 --page heart1 --script "$WORK/resize.txt"
for _ in $(seq 600); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the resizing script did not end within 60 s"
rc=0
wait "$APP_PID" || rc=$?
APP_PID=""
[ "$rc" -eq 1 ] || fail "the script with a too small size exited with $rc, not 1"
[ "$(identify -format '%wx%h' "$WORK/script-tall.png")" = 700x1000 ] ||
  fail "the script's first shot is not 700x1000"
[ "$(identify -format '%wx%h' "$WORK/script-wide.png")" = 1280x800 ] ||
  fail "the script's second shot is not 1280x800"
grep -qF "resize: the screen could not be made 200x200" "$WORK/app.log" ||
  fail "the too small size was not refused"
grep -qF "its smallest is 360x480" "$WORK/app.log" || fail "the smallest size was not 360x480"

echo "window resize: 700x1000, 1280x800 and 540x960 drawn, a drag cut cleanly, F11 there and back, a script's resizes shot and its too small size refused"
