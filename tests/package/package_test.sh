#!/usr/bin/env bash
# package_test.sh BUILD_DIR: makes the Debian package from the build, unpacks it into a scratch
# folder, plays the unpacked executable headless from another folder to the main menu and into a
# book, and checks the package and its desktop files with Debian's own validators.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { tail -n 40 "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
package=$(ls "$scratch"/out/tales_*.deb)
dpkg -x "$package" "$scratch/root"
for file in usr/bin/tales usr/lib/tales/tales-draw usr/share/tales/content/settings.json \
  usr/share/tales/demo-content/catalog.json usr/share/man/man1/tales.1.gz \
  usr/share/icons/hicolor/scalable/apps/org.tales.Tales.svg \
  usr/share/icons/hicolor/48x48/apps/org.tales.Tales.png; do
  [[ -s "$scratch/root/$file" ]] || fail "the package has no $file"
done
zcat "$scratch/root/usr/share/man/man1/tales.1.gz" | grep -q '^\.SS pack-content' ||
  fail "the manual page does not describe every command"
dpkg-deb -f "$package" Depends | grep -q 'fonts-sil-andika.*openclipart-svg.*libsdl2-2.0-0' ||
  fail "the package does not depend on what it opens at run time: $(dpkg-deb -f "$package" Depends)"

# The unpacked executable, started from an unrelated folder with only a home of its own: it
# serves its own pack (none lies beside it any other way) and keeps its data in the XDG folders.
mkdir -p "$scratch/elsewhere" "$scratch/home"
cat >"$scratch/elsewhere/road.txt" <<'ROAD'
await MyBooks/0
call AddressablesManager LoadSceneByName Tales-Kolobok
await Pages/1
ROAD
(cd "$scratch/elsewhere" &&
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    HOME="$scratch/home" SDL_AUDIODRIVER=dummy \
    "$scratch/root/usr/bin/tales" run --headless --frames 600 --script road.txt >run.log 2>&1) ||
  { tail -n 40 "$scratch/elsewhere/run.log" >&2; fail "the unpacked tales did not open a book"; }
grep -q 'af_content_type=MainMenu' "$scratch/elsewhere/run.log" || fail "no main menu"
grep -q 'Kolobok successfully loaded.' "$scratch/elsewhere/run.log" || fail "no book opened"
[[ -f "$scratch/home/.config/tales/prefs.json" ]] || fail "no preferences in ~/.config/tales"
[[ -d "$scratch/home/.cache/tales/addressables/bundles" ]] || fail "no download in ~/.cache/tales"
[[ -z "$(ls -A "$scratch/elsewhere" | grep -v -e road.txt -e run.log)" ]] ||
  fail "the run wrote into the folder it was started from"

# The unpacked menu is drawn as the build draws it, its clip-art covers included.
for tales in "$scratch/root/usr/bin/tales" "$build/bin/tales"; do
  picture="$scratch/menu-$(echo "$tales" | md5sum | cut -c1-8).png"
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" SDL_AUDIODRIVER=dummy \
    "$tales" shot --frames 30 --data-dir "$(mktemp -d -p "$scratch")" --out "$picture" \
    >"$scratch/shot.log" 2>&1 || { tail -n 20 "$scratch/shot.log" >&2; fail "$tales shot failed"; }
done
cmp -s "$scratch"/menu-*.png || fail "the unpacked tales draws the menu otherwise than the build"

desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop ||
  fail "desktop-file-validate found errors"
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli found errors"
lintian --fail-on error "$package" || fail "lintian found errors"
echo "package test: $(basename "$package") installs, runs and validates"
