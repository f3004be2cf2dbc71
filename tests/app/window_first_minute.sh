#!/usr/bin/env bash
# A person's first minute in the real window under Xvfb, with mouse clicks: the index, the page
# chooser, heart1 filled red, Escape back to the index (the drawing is saved), the gallery, its
# tile opening the drawing again, and Escape twice: home, then out of the app.
# The controls' places come from a headless run of the same size, which logs them.
# Usage: window_first_minute.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_first_minute.sh APP_BINARY}
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"

SIZE=360x640
# A point inside heart1's inner heart, from the window's top left.
HX=180
HY=264

# Where each control is, at this size, as a headless twin of the session finds it.
seed_data "$WORK/twin"
cat >"$WORK/twin/script.txt" <<SCRIPT
until index screen is ready
where selectcoloringpage
press selectcoloringpage
until selectcoloringpage screen is ready
where heart1
press heart1
until canvas is ready
until scroll demonstration done
where Pencil_Red
press Pencil_Red
tap $HX $((${SIZE#*x} - 1 - HY))
key escape
until index screen is ready
until the gallery tab is on
where selectsaveddrawingpage
press selectsaveddrawingpage
until selectsaveddrawingpage screen is ready
where heart1*
SCRIPT
"$APP" --headless --screen "$SIZE" --data "$WORK/twin" --script "$WORK/twin/script.txt" \
  >"$WORK/twin.log" 2>&1 || { cat "$WORK/twin.log" >&2; fail "the headless twin failed"; }
# "NAME X Y" of the line "Script: where NAME X Y".
at() {
  local line
  line=$(grep -F "Script: where $1 " "$WORK/twin.log" | head -n1)
  [ -n "$line" ] || { cat "$WORK/twin.log" >&2; fail "the twin did not find $1"; }
  echo "${line##*"$1" }"
}
press() {
  local xy
  xy=$(at "$1")
  click "${xy% *}" "${xy#* }"
}

start_xvfb
start_app --screen "$SIZE"
wait_for_log "App: the index screen is ready"
press selectcoloringpage
wait_for_log "App: the selectcoloringpage screen is ready"
press heart1
wait_for_log "App: the canvas is ready for input"
wait_for_log "ComplexColorbar: scroll demonstration done"
wait_for white $((X + HX)) $((Y + HY))
press Pencil_Red
# The pencil's colour is taken once it has slid up; the fill then shows it.
for _ in $(seq 5); do
  click "$HX" "$HY"
  c=$(pixel $((X + HX)) $((Y + HY)) || true)
  IFS=, read -r r g b <<<"${c:-0,0,0}"
  [ "$r" -gt 180 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] && break
  sleep 0.5
done
wait_for red $((X + HX)) $((Y + HY))

# Escape leaves the canvas, and the drawing is saved.
key Escape
wait_for_log "App: the index screen is ready" 2
for _ in $(seq 100); do
  ls "$WORK/data"/heart1*_clean.png >/dev/null 2>&1 && break
  sleep 0.1
done
ls "$WORK/data"/heart1*_clean.png >/dev/null 2>&1 || fail "Escape did not save the drawing"
# The gallery tab takes presses once the saved drawing is in the gallery.
wait_for_log "WindowManager: the gallery tab is on"

press selectsaveddrawingpage
wait_for_log "App: the selectsaveddrawingpage screen is ready"
press 'heart1*'
wait_for_log "App: the canvas is ready for input" 2
wait_for red $((X + HX)) $((Y + HY))

key Escape
wait_for_log "App: the index screen is ready" 3
key Escape
wait_app_end "the second Escape"
echo "window first minute: index, page chooser, a red fill, saved by Escape, reopened from the gallery, two Escapes out"
