#!/usr/bin/env bash
# The manual page coloring-book.6, made from the program's --help, so the two never disagree.
# Usage: make-manpage.sh APP VERSION OUT.6.gz
set -euo pipefail
app=$1 version=$2 out=$3
help=$(ASAN_OPTIONS=detect_leaks=0 "$app" --help)
esc() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g'; }
{
  echo ".TH COLORING\\-BOOK 6 \"\" \"coloring\\-book $version\" \"Games\""
  echo ".SH NAME"
  echo "coloring\\-book \\- $(sed -n 2p <<<"$help" | sed 's/^A //; s/\.$//' | esc)"
  echo ".SH SYNOPSIS"
  echo ".B coloring\\-book"
  echo "[\\fIoptions\\fR] [\\fIFILE\\fR...]"
  echo ".SH DESCRIPTION"
  echo "Pick a coloring page and fill its regions with a tap, paint with eight textured brushes,"
  echo "place stamps and texts, and make mandalas with rotational symmetry; every drawing is kept"
  echo "in a gallery. Pictures named as \\fIFILE\\fR become pages of your own: the first opens, the"
  echo "others wait in the page chooser; an app already running on the same data folder takes them."
  echo ".SH OPTIONS"
  # "  --option ARG   text" starts an entry; deeper-indented lines continue its text.
  tail -n +4 <<<"$help" | while IFS= read -r line; do
    if [[ "$line" =~ ^\ \ (--[^\ ]+(\ [^\ ]+)?)\ \ +(.*)$ ]]; then
      echo ".TP"
      echo ".B $(esc <<<"${BASH_REMATCH[1]}")"
      esc <<<"${BASH_REMATCH[3]}"
    elif [[ "$line" =~ ^\ +(.*)$ ]]; then
      esc <<<"${BASH_REMATCH[1]}"
    fi
  done
  echo ".SH ENVIRONMENT"
  echo "The language comes from \\fBLANGUAGE\\fR, \\fBLC_ALL\\fR, \\fBLC_MESSAGES\\fR and \\fBLANG\\fR;"
  echo "a window needs \\fBDISPLAY\\fR or \\fBWAYLAND_DISPLAY\\fR."
  echo ".SH LICENSE"
  echo "GNU General Public License, version 3 or later."
} | gzip -9n >"$out"
