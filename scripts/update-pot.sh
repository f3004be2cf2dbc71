#!/usr/bin/env bash
# Gathers every text marked tr("...") or N_("...") in the sources into the catalogue's
# template, po/coloring-book.pot. `make pot` runs it; a test checks that it is up to date.
# With an argument the template goes there instead (the test compares the two).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-po/coloring-book.pot}"
version=$(sed -n 's/^project(coloring_book VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
git ls-files 'src/*.cpp' 'src/*.h' | LC_ALL=C sort >"$out.files"
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=N_ \
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file --omit-header \
  --package-name=coloring-book --package-version="$version" \
  --files-from="$out.files" -o "$out.body"
rm -f "$out.files"
# The menu entry's and the AppStream file's texts join them.
xgettext --from-code=UTF-8 --add-location=file --omit-header --join-existing -o "$out.body" \
  packaging/com.kleurboek.coloringbook.desktop packaging/com.kleurboek.coloringbook.metainfo.xml
# A fixed header, so the template changes only when its texts do.
{
  cat <<HEADER
# The texts of Coloring Book, for translators. Made by scripts/update-pot.sh; do not edit.
msgid ""
msgstr ""
"Project-Id-Version: coloring-book $version\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
  cat "$out.body"
} >"$out"
rm -f "$out.body"
