# Shared by the window tests: an Xvfb display, the app started in it, its log and its pixels.
# Source it after `set -euo pipefail` with APP set; it sets WORK, DISPLAY, and at start_app
# APP_PID, WID, X, Y (the window's place on the root window).

for tool in Xvfb xdotool xprop import sqlite3; do
  command -v "$tool" >/dev/null || { echo "window test: $tool is missing" >&2; exit 1; }
done

# The app speaks the desktop's language: English in these tests, whatever the machine's.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
  local pid
  for pid in "$APP_PID" "$XVFB_PID"; do
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "window test: $*" >&2
  echo "--- app log" >&2
  cat "$WORK/app.log" >&2 || true
  if [ -s "$WORK/xvfb.log" ]; then
    echo "--- Xvfb log" >&2
    cat "$WORK/xvfb.log" >&2
  fi
  exit 1
}

# A free display: Xvfb picks it and writes its number to the descriptor. XVFB_SCREEN (WxHxD)
# sets its size.
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-800x1100x24}" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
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
  # The number comes as the server starts listening; on a loaded machine a client may still
  # be refused for a moment, so the app starts only once one has got in.
  local ready=""
  for _ in $(seq 100); do
    if timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then ready=1; break; fi
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended after it gave its display number"
    sleep 0.1
  done
  [ -n "$ready" ] || fail "the display $DISPLAY takes no clients"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
  seed_data "$WORK/data"
}

# A data folder as a new installation finds it, except that the zoom explanation counts as
# seen: it opens over the first page loaded and would take the clicks meant for the page.
seed_data() {
  mkdir -p "$1"
  sqlite3 "$1/preferences.sqlite" \
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value);
     INSERT OR REPLACE INTO prefs (key, value) VALUES ('ZoomExplainShown', 1);"
}

# Whether the app has its renderer: known from the log of a verbose run, assumed otherwise.
renderer_ready() {
  [ "${#APP_LOG_OPTIONS[@]}" -eq 0 ] || grep -q "Graphics: renderer" "$WORK/app.log"
}

# Starts the app with these arguments on the data folder and waits for its window.
# The window tests read the whole log; a test of the quiet default empties this.
APP_LOG_OPTIONS=(--verbose)
start_app() {
  if launch_app "$@"; then return 0; fi
  # The display took a client a moment ago and refused the app: the test goes on on a fresh
  # server, once, and says so.
  echo "window test: the display refused the app; starting on a fresh X server" >&2
  kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  start_xvfb
  launch_app "$@" || fail "the app exited before its window appeared"
}

# As start_app; false, with the app ended, when the display refused it.
launch_app() {
  # The window's GL and D-Bus libraries, loaded and unloaded by SDL, keep allocations that the
  # leak checker cannot name; the headless tests check our own code for leaks.
  ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    "$APP" "${APP_LOG_OPTIONS[@]}" --data "$WORK/data" "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  # A search fails outright when a window it walks goes away meanwhile (SDL makes and drops
  # helper windows as it starts): it is asked again. A window found may also go before its
  # geometry is read, and a slow start can show a small helper window of the same name beside
  # the real one: the largest window of the name, at least 200 x 200, is the app's.
  # The renderer may make the window anew (a GL window for the accelerated one), so a window
  # counts once the app has said it has its renderer (in a verbose run) and the same window is
  # found twice in a row.
  WID=""
  local geometry="" candidate g area best previous=""
  for _ in $(seq 200); do
    best=0
    for candidate in $(timeout 10 xdotool search --onlyvisible --name "Coloring Book" \
      2>/dev/null || true); do
      g=$(timeout 10 xdotool getwindowgeometry --shell "$candidate" 2>/dev/null || true)
      case "$g" in *WIDTH=*HEIGHT=*) ;; *) continue ;; esac
      area=$(eval "$g"; [ "$WIDTH" -ge 200 ] && [ "$HEIGHT" -ge 200 ] && echo $((WIDTH * HEIGHT)) ||
        echo 0)
      if [ "$area" -gt "$best" ]; then
        best=$area
        WID=$candidate
        geometry=$g
      fi
    done
    if [ "$best" -gt 0 ]; then
      if [ "$WID" = "$previous" ] && renderer_ready; then break; fi
      previous=$WID
    fi
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      grep -q "x11 not available" "$WORK/app.log" && return 1
      fail "the app exited before its window appeared"
    fi
    sleep 0.1
  done
  case "$geometry" in *X=*) ;; *) fail "no window appeared" ;; esac
  eval "$geometry"  # sets X, Y, WIDTH, HEIGHT
}

# Waits for the app to end by itself within 10 s, with exit code 0.
wait_app_end() {
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "$1 did not end the app within 10 s"
  local rc=0
  wait "$APP_PID" || rc=$?
  APP_PID=""
  [ "$rc" -eq 0 ] || fail "the app exited with $rc after $1"
}

# The colour of one root-window pixel as "R,G,B".
pixel() {
  timeout 10 import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Waits up to 10 s for the pixel to be white, painted (not white), red, not red or lit (a
# toggle on).
wait_for() {
  poll_for "$@" 50 || fail "pixel ($2,$3) is '$(pixel "$2" "$3" || true)', not $1"
}

# As wait_for, for TRIES looks 0.2 s apart; false when the pixel never turns so.
poll_for() {
  local want=$1 x=$2 y=$3 tries=$4 c=""
  for _ in $(seq "$tries"); do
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
  return 1
}

# Waits (up to 60 s, for a loaded machine) until the log holds the line at least N times
# (default once).
wait_for_log() {
  local want=${2:-1}
  poll_log "$1" 600 "$want" || fail "the app never logged '$1' ($want times)"
}

# As wait_for_log, for TRIES looks 0.1 s apart; false when the line never comes.
poll_log() {
  local want=${3:-1}
  for _ in $(seq "$2"); do
    [ "$(grep -cxF "$1" "$WORK/app.log" || true)" -ge "$want" ] && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "the app exited"
    sleep 0.1
  done
  return 1
}

click() { timeout 10 xdotool mousemove --window "$WID" "$1" "$2" click 1; }
key() {
  timeout 10 xdotool windowfocus --sync "$WID" || true
  wait_focus
  timeout 10 xdotool key --clearmodifiers "$1"
}

# The app ignores the back key while it has not the focus, and SDL reports the focus a moment
# after X gives it: in a verbose run, a key waits until the app's last word on it is not a loss.
wait_focus() {
  [ "${#APP_LOG_OPTIONS[@]}" -eq 0 ] && return 0
  local last
  for _ in $(seq 100); do
    last=$(grep -xE "Window: focus (gained|lost)" "$WORK/app.log" | tail -n1 || true)
    [ "$last" != "Window: focus lost" ] && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "the app exited"
    sleep 0.1
  done
  fail "the app did not get the focus back"
}
