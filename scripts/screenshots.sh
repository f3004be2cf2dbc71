#!/usr/bin/env bash
# Remakes the README's pictures from their scripted sessions: docs/canvas.png and
# docs/coloring-screen.png. Usage: scripts/screenshots.sh [APP_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
APP=${1:-build/bin/coloring-book}
[ -x "$APP" ] || { echo "screenshots: no app at $APP (run make build)" >&2; exit 1; }
APP=$(realpath "$APP")
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
shoot() {  # SIZE SESSION
  rm -rf "${DATA:?}"/*
  "$APP" --headless --screen "$1" --page heart1 --data "$DATA" --script "docs/$2" >/dev/null 2>&1
}
shoot 540x960 canvas-session.txt
shoot 720x1280 coloring-screen-session.txt
echo "screenshots: docs/canvas.png, docs/coloring-screen.png"
