#!/usr/bin/env bash
# The catalogues: every po/LL.po passes msgfmt --check and holds a translation of every text of
# the template; the template holds every text the sources mark (scripts/update-pot.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash scripts/update-pot.sh "$work/fresh.pot"
msgids() { msgcat --no-location --no-wrap --sort-output "$1" | grep -E '^msgid ' | sort -u; }
msgids po/coloring-book.pot >"$work/have"
msgids "$work/fresh.pot" >"$work/want"
if ! diff -u "$work/have" "$work/want" >"$work/diff"; then
  cat "$work/diff" >&2
  fail "po/coloring-book.pot is not up to date: run make pot"
fi
for lang in $(grep -v '^#' po/LINGUAS); do
  po=po/$lang.po
  [ -f "$po" ] || fail "po/LINGUAS names $lang, but there is no $po"
  msgfmt --check --statistics -o /dev/null "$po" 2>"$work/err" || { cat "$work/err" >&2; fail "$po"; }
  grep -v 'translated messages\.$' "$work/err" >&2 && fail "$po: msgfmt warns, or texts are fuzzy or untranslated"
  msgcmp "$po" po/coloring-book.pot 2>"$work/err" || { cat "$work/err" >&2; fail "$po lacks texts"; }
done
for po in po/*.po; do
  lang=$(basename "$po" .po)
  grep -qx "$lang" po/LINGUAS || fail "$po is not named in po/LINGUAS"
done
echo "catalogues checked"
