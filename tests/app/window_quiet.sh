#!/usr/bin/env bash
# A window run is quiet: it prints no line unless a warning or an error, also while the
# frame-time display (F3) is shown, and it ends cleanly.
# Usage: window_quiet.sh APP_BINARY
set -euo pipefail

APP=${1:?usage: window_quiet.sh APP_BINARY}
# shellcheck source=window_lib.sh
source "$(dirname "$0")/window_lib.sh"
start_xvfb
APP_LOG_OPTIONS=()
start_app --screen 360x640 --page heart1

# The page shows: a point inside its inner heart is white, its line beside it dark.
wait_for white $((X + 180)) $((Y + 264))
key F3
sleep 2.5  # the display logs once a second while shown: time enough for two of them
key ctrl+q
wait_app_end "Ctrl+Q"
# Lines of our own are tagged; a library's own complaint (such as a missing runtime folder)
# is tagged "error:" too.
if grep -vE '^(warning|error): ' "$WORK/app.log" | grep -q .; then
  cat "$WORK/app.log" >&2
  fail "the window run printed more than warnings and errors"
fi
echo "window quiet: nothing but warnings and errors in a window run, F3 included"
