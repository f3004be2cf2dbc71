#!/usr/bin/env bash
# Makes the pictures in docs/ anew from the scripted sessions kept beside them.
# Usage: scripts/screenshots.sh [APP_BINARY]   (default: build/bin/coloring-book)
set -euo pipefail
cd "$(dirname "$0")/.."
APP=${1:-build/bin/coloring-book}
[ -x "$APP" ] || { echo "screenshots: $APP is missing; run make build first" >&2; exit 1; }
APP=$(realpath "$APP")

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

# session file | screen | what to open
while IFS='|' read -r session screen open; do
  [ -n "$session" ] || continue
  # A new installation's folder, but with the zoom explanation seen: it would lie over the
  # first page.
  mkdir -p "$DATA/$(basename "$session")"
  sqlite3 "$DATA/$(basename "$session")/preferences.sqlite" \
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value);
     INSERT OR REPLACE INTO prefs (key, value) VALUES ('ZoomExplainShown', 1);"
  # shellcheck disable=SC2086  # the page options are words
  "$APP" --headless --screen "$screen" --data "$DATA/$(basename "$session")" $open \
    --script "docs/$session" >"$DATA/log" 2>&1 || { cat "$DATA/log" >&2; exit 1; }
  echo "screenshots: docs/$session done"
done <<'SESSIONS'
canvas-session.txt|540x960|--page heart1
coloring-screen-session.txt|720x1280|--page heart1
stamp-edit-session.txt|1080x1920|--page heart1
text-edit-session.txt|1080x1920|--page heart1
index-session.txt|1080x1920|
index-wide-session.txt|1280x800|
index-ru-session.txt|1080x1920|--language Russian
index-zh-session.txt|1080x1920|--language Chinese
canvas-wide-session.txt|1280x800|--page heart1
page-chooser-session.txt|1080x1920|
gallery-session.txt|1080x1920|
creator-session.txt|1080x1920|
share-session.txt|1080x1920|--page heart1
SESSIONS
