#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the program, its
# resources, the desktop entry, the icons and the AppStream file; the installed program answers
# --version and --help and runs a headless session from its installed resources.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log" ||
  { cat "$root/install.log"; fail "cmake --install"; }
usr="$root/dest/usr"
id=com.kleurboek.coloringbook

[ -x "$usr/bin/coloring-book" ] || fail "no program in bin"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/coloring-book/assets/UI share/coloring-book/assets/ColoringPages/1024/heart1.png; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
for s in 16 24 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${s}x${s}/apps/$id.png"
  [ -f "$icon" ] || fail "missing icon ${s}x${s}"
  # The PNG header holds the size at bytes 16..23.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')
  [ "$dims" = " 0 0 $((s / 256)) $((s % 256)) 0 0 $((s / 256)) $((s % 256))" ] ||
    fail "icon ${s}x${s} has the header size$dims"
done
[ ! -e "$usr/share/coloring-book/assets/.stamp" ] || fail "the build's stamp file was installed"

desktop-file-validate "$usr/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/$id.metainfo.xml"
# The same file for a build that names its homepage carries the screenshots.
shots="$build/packaging/with-homepage/$id.metainfo.xml"
appstreamcli validate --pedantic --no-net "$shots"
[ "$(grep -c '<image>https://example.org/coloring-book/docs/.*\.png</image>' "$shots")" -ge 3 ] ||
  fail "the AppStream file of a homepage has no screenshots"
for tag in '<content_rating type="oars-1.1"/>' '<binary>coloring-book</binary>' \
  '<mediatype>image/png</mediatype>' '<mediatype>image/jpeg</mediatype>' '<release version='; do
  grep -qF "$tag" "$usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream file lacks $tag"
done
grep -q "^Exec=coloring-book %F$" "$usr/share/applications/$id.desktop" || fail "Exec line"
grep -q "^MimeType=image/png;image/jpeg;$" "$usr/share/applications/$id.desktop" || fail "MimeType line"
grep -q "^Icon=$id$" "$usr/share/applications/$id.desktop" || fail "Icon line"

export ASAN_OPTIONS=detect_leaks=0
version=$("$usr/bin/coloring-book" --version)
[[ "$(head -n1 <<<"$version")" =~ ^coloring-book\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version said '$version'"
grep -q "GPL-3.0-or-later" <<<"$version" || fail "--version names no licence"
[ -f "$usr/share/doc/coloring-book/copyright" ] || fail "no copyright file"
zcat "$usr/share/man/man6/coloring-book.6.gz" | grep -q '^\.B \\-\\-verbose' ||
  fail "the manual page lacks the options of --help"
grep -q "^License: GPL-3.0-or-later" "$usr/share/doc/coloring-book/copyright" ||
  fail "the copyright file names no GPL-3.0-or-later"
"$usr/bin/coloring-book" --help | grep -q -- "--version" || fail "--help lists no --version"
if "$usr/bin/coloring-book" --no-such-option >/dev/null 2>"$root/err"; then
  fail "an unknown option was accepted"
fi
grep -q "Usage" "$root/err" || fail "an unknown option printed no usage"

# The installed program finds its own resources, far from the build tree.
printf 'until the index screen is ready\nquit\n' >"$root/session"
(cd "$root" && "$usr/bin/coloring-book" --headless --screen 360x640 --data "$root/data" \
  --script "$root/session" >"$root/run.log" 2>&1) || { tail -20 "$root/run.log"; fail "headless run"; }
grep -q "resources in $usr/share/coloring-book/assets" "$root/run.log" ||
  fail "the installed program took its resources from elsewhere: $(grep -m1 'resources in' "$root/run.log")"

# The catalogues land in share/locale, the menu entry and the AppStream file carry their texts,
# and the installed program speaks the desktop's language from them.
for lang in $(grep -v '^#' "$(dirname "$0")/../../po/LINGUAS"); do
  [ -f "$usr/share/locale/$lang/LC_MESSAGES/coloring-book.mo" ] || fail "no $lang catalogue"
done
grep -q '^Name\[ru\]=' "$usr/share/applications/$id.desktop" || fail "no Russian name in the menu entry"
grep -q '<summary xml:lang="de">' "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "no German summary in the AppStream file"
(cd "$root" && LANGUAGE=ru LANG=ru_RU.UTF-8 "$usr/bin/coloring-book" --headless --screen 360x640 \
  --data "$root/data" --script "$root/session" >"$root/run-ru.log" 2>&1) ||
  { tail -20 "$root/run-ru.log"; fail "headless run in Russian"; }
grep -q "Translate: ru from $usr/share/locale" "$root/run-ru.log" ||
  fail "the installed program did not take the Russian catalogue"
echo "install check passed"
