#!/usr/bin/env bash
# The real window under Xvfb: Ctrl+S shows its notice inside the window while the app goes on.
# A click on the red pencil under the notice changes nothing; once the notice is closed with the
# back key, a click on the page fills it with the colour it had before.
# Usage: window_notice.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_notice.sh APP_BINARY}
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
start_xvfb
start_app --screen 360x640 --page heart1 --pictures "$WORK/pictures"

# Window pixels (origin top-left) at 360 x 640, as in window_smoke.sh: the red pencil, and a
# point inside the page's inner heart.
RED_X=74
RED_Y=620
HX=180
HY=264
wait_for_log "App: the canvas is ready for input"
wait_for_log "ComplexColorbar: scroll demonstration done"
wait_for white $((X + HX)) $((Y + HY))

key ctrl+s
wait_for_log "PopupManager: opens Notification"
ls "$WORK/pictures/Coloring Book/"*.png >/dev/null 2>&1 || fail "no picture in the pictures folder"
grep -qF "PopupManager: notice: Your picture is saved in $WORK/pictures/Coloring Book as " \
  "$WORK/app.log" || fail "the notice does not say where the picture went"
click "$RED_X" "$RED_Y"
# Should the back key still be lost on its way (the log then says why), it is pressed again, as
# a person would.
closed=""
for try in 1 2 3; do
  key Escape
  if poll_log "PopupManager: closes Notification" 30; then closed=1; break; fi
  echo "window notice: the back key, try $try, did not close the notice" >&2
done
[ -n "$closed" ] || fail "the back key did not close the notice"
# The notice fades out over a few frames, and a slow machine may draw few of them: a click
# that still lands on it is taken by it, so the page is clicked until it shows the fill.
for _ in 1 2 3 4 5; do
  click "$HX" "$HY"
  poll_for painted $((X + HX)) $((Y + HY)) 15 && break
done
wait_for painted $((X + HX)) $((Y + HY))
wait_for notred $((X + HX)) $((Y + HY))

key ctrl+q
wait_app_end "Ctrl+Q"
echo "window notice: the save said inside the window, a click under it changed nothing"
