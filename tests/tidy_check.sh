#!/usr/bin/env bash
# clang-tidy with the repository's checks over every source of src/; any finding fails.
# Usage: tidy_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$src/src/" >"$log" 2>&1; then
  grep -E "(warning|error): " "$log" | sort -u || tail -40 "$log"
  echo "clang-tidy found the above"
  exit 1
fi
echo "clang-tidy: no findings in src/"
