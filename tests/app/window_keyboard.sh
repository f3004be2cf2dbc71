#!/usr/bin/env bash
# The keyboard in a real window: Tab shows the focus ring on the index's first control, Enter
# opens the page chooser, Tab and the arrows reach a page and Enter opens it.
# Usage: window_keyboard.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_keyboard.sh APP_BINARY}
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
start_xvfb
start_app --screen 360x640
wait_for_log "App: the index screen is ready"

key Tab
wait_for_log "Focus: selectcoloringpage"
# The ring's blue shows on the window.
ring=0
for _ in $(seq 50); do
  timeout 10 import -window root "$WORK/ring.png" 2>/dev/null || true
  ring=$(convert "$WORK/ring.png" -fill black +opaque "#0D52D9" -fill white -opaque "#0D52D9" \
    -format "%[fx:round(mean*w*h)]" info: 2>/dev/null || echo 0)
  [ "$ring" -gt 100 ] && break
  sleep 0.2
done
[ "$ring" -gt 100 ] || fail "no focus ring on the window ($ring pixels of its blue)"

key Return
wait_for_log "App: the selectcoloringpage screen is ready"
key Tab
wait_for_log "Focus: index"
key Tab
wait_for_log "Focus: heart1"
key Right
wait_for_log "Focus: heart2"
key space
wait_for_log "App: the canvas is ready for input"
key ctrl+q
wait_app_end "Ctrl+Q"
echo "window keyboard: Tab, the arrows, Enter and Space lead from the index to a page"
