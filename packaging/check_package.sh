#!/usr/bin/env bash
# Installs the built suite into a private prefix and builds its Debian package,
# then checks both: the files in place, the desktop entries valid, the
# package's dependencies computed and lintian free of errors.
#   check_package.sh <build-dir>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in sendora pictarn spoolet lumoset lumora; do
  [[ -x $prefix/lib/vorlane/$program ]] || fail "$program not installed in lib/vorlane"
  [[ $(readlink -f "$prefix/bin/$program") == "$prefix/lib/vorlane/$program" ]] ||
    fail "bin/$program does not lead to lib/vorlane/$program"
  [[ -f $prefix/share/icons/hicolor/48x48/apps/$program.png ]] || fail "no 48x48 icon for $program"
  [[ -f $prefix/share/icons/hicolor/scalable/apps/$program.svg ]] || fail "no scalable icon for $program"
done
entries=("$prefix"/share/applications/{pictarn,sendora,spoolet}.desktop "$prefix/share/vorlane/autostart/spoolet.desktop")
desktop-file-validate "${entries[@]}" || fail "desktop entries do not validate"
grep -qx "Exec=$prefix/bin/pictarn" "$prefix/share/applications/pictarn.desktop" ||
  fail "pictarn's entry does not start the installed program"
grep -qx 'MimeType=image/jpeg;image/bmp;' "$prefix/share/applications/pictarn.desktop" ||
  fail "pictarn's entry does not offer JPEG and bitmap pictures"
echo "install: ok"

# Uninstalling by the manifest leaves nothing behind.
xargs rm -f < "$build/install_manifest.txt"
left=$(find "$prefix" -type f -o -type l)
[[ -z $left ]] || fail "files left after uninstalling: $left"
echo "uninstall: ok"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
info=$(dpkg-deb --info "$deb")
grep -q 'Depends:.*libqt6widgets6' <<<"$info" || fail "Depends lacks the Qt libraries: $info"
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/vorlane/pictarn ./usr/bin/pictarn ./usr/share/applications/pictarn.desktop \
            ./usr/share/icons/hicolor/48x48/apps/spoolet.png ./usr/share/vorlane/autostart/spoolet.desktop; do
  grep -q " $path" <<<"$contents" || fail "package lacks $path"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/pictarn.desktop |
  grep -qx 'Exec=/usr/bin/pictarn' || fail "the packaged entry does not start /usr/bin/pictarn"
echo "package: ok ($(basename "$deb"))"

if command -v lintian >/dev/null; then
  report=$(lintian --allow-root "$deb" 2>&1 || true)
  echo "$report"
  ! grep -q '^E:' <<<"$report" || fail "lintian reports errors"
  echo "lintian: no errors"
fi
