#!/usr/bin/env bash
# Install test: `cmake --install` of the build into a prefix of its own gives the executable, the desktop
# entry, the icon at four sizes, the AppStream metadata and the screenshot; the desktop's own tools find
# the entry and the metadata valid; the entry's Exec starts the installed executable to the book's cover
# in a window whose class is the entry's StartupWMClass; and the Debian package made by CPack holds the
# same files, with dependencies that apt can satisfy.
#   e2e/window/window-install-test.sh BUILD_DIR
set -uo pipefail
BUILD=$1
HERE=$(cd "$(dirname "$0")" && pwd)
SHELL_BIN=
. "$HERE/window-lib.sh"
ID=com.morvanel.vellamore
# entry_key KEY: the value of KEY in the installed desktop entry.
entry_key() { sed -n "s/^$1=//p" "$ENTRY"; }

# The installed files, relative to the prefix.
FILES=(
  bin/vellamore
  share/applications/$ID.desktop
  share/icons/hicolor/16x16/apps/$ID.png
  share/icons/hicolor/32x32/apps/$ID.png
  share/icons/hicolor/48x48/apps/$ID.png
  share/icons/hicolor/256x256/apps/$ID.png
  share/metainfo/$ID.metainfo.xml
  share/vellamore/screenshots/open-book.png
)

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install failed"; }
for file in "${FILES[@]}"; do
  [ -f "$PREFIX/$file" ] || fail "cmake --install did not install $file"
done
[ -x "$PREFIX/bin/vellamore" ] || fail "the installed executable cannot be run"
echo "installed into $PREFIX: ${FILES[*]}"

for side in 16 32 48 256; do
  size=$(identify -format '%wx%h' "$PREFIX/share/icons/hicolor/${side}x${side}/apps/$ID.png")
  [ "$size" = "${side}x${side}" ] || fail "the ${side}x${side} icon is $size"
done
screenshot_size=$(identify -format '%wx%h' "$PREFIX/share/vellamore/screenshots/open-book.png")
[ "$screenshot_size" = 900x650 ] || fail "the screenshot is $screenshot_size, not the window's 900x650"
book_is_open "$PREFIX/share/vellamore/screenshots/open-book.png" ||
  fail "the screenshot does not show the open book ($OPEN_WHITE white pixels on the left, $OPEN_LEATHER leather on the right)"

ENTRY=$PREFIX/share/applications/$ID.desktop
desktop-file-validate "$ENTRY" || fail "desktop-file-validate found faults in the entry"
METAINFO=$PREFIX/share/metainfo/$ID.metainfo.xml
appstreamcli validate --no-net --pedantic "$METAINFO" || fail "appstreamcli found faults in the metadata"
# The tree as a whole: the metadata's entry and icon are where it says.
appstreamcli validate-tree --no-net --pedantic "$PREFIX" || fail "appstreamcli found faults in the installed tree"
echo "the entry and the metadata are valid"

[ "$(entry_key Name)" = Vellamore ] || fail "the entry's Name is '$(entry_key Name)'"
[ "$(entry_key Icon)" = $ID ] || fail "the entry's Icon is '$(entry_key Icon)'"
[ "$(entry_key StartupWMClass)" = $ID ] || fail "the entry's StartupWMClass is '$(entry_key StartupWMClass)'"
[ "$(entry_key Exec)" = "$PREFIX/bin/vellamore" ] || fail "the entry's Exec is '$(entry_key Exec)'"
case ";$(entry_key Categories)" in *";Game;"*) ;; *) fail "the entry's Categories lack Game" ;; esac
grep -q "<id>$ID</id>" "$METAINFO" || fail "the metadata's id is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "the metadata names another entry"
grep -q '<release version="1.8.0"' "$METAINFO" || fail "the metadata's release is not 1.8.0"

# The entry's own Exec, started as the desktop starts it.
start_display
SHELL_BIN=$(entry_key Exec)
start_shell
find_window
wm_class=$(xprop -id "$WINDOW" WM_CLASS | sed 's/^[^=]*= //')
echo "window class: $wm_class"
[ "$wm_class" = "\"$ID\", \"$ID\"" ] || fail "the window's class is $wm_class, not the entry's \"$ID\""
wait_page_loaded 1
wait_cover "$WORK/cover.png" || fail "the installed executable shows no cover"
echo "the installed executable shows the cover"
close_window

# The Debian package, left in BUILD/package.
rm -f "$BUILD"/package/vellamore_*.deb
(cd "$BUILD" && cpack -G DEB >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
DEB=$(ls "$BUILD"/package/vellamore_*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || fail "cpack made no package"
dpkg-deb --contents "$DEB" >"$WORK/contents" || fail "dpkg-deb cannot read $DEB"
for file in "${FILES[@]}"; do
  grep -q " \./usr/$file\$" "$WORK/contents" || fail "the package lacks /usr/$file"
done
dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/applications/$ID.desktop | grep -qx 'Exec=/usr/bin/vellamore' ||
  fail "the packaged entry does not start /usr/bin/vellamore"
depends=$(dpkg-deb -f "$DEB" Depends)
echo "package $(basename "$DEB"): Depends: $depends"
case "$depends" in *libwebkit2gtk-4.1-0*) ;; *) fail "the package does not depend on the web view's library" ;; esac
apt-get install --simulate "$DEB" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt cannot install $DEB"; }
echo "install test passed"
