#!/usr/bin/env bash
# Installs the built suite into a private prefix and builds its Debian package,
# then checks both: the files in place, the desktop entries valid, pictarn
# started from its entry and from the unpacked package, uninstalling complete,
# the package's dependencies computed and lintian free of errors.
#   check_package.sh <build-dir> <program>...   (the suite's programs)
set -euo pipefail
build=$(realpath "$1")
shift
programs=("$@")
((${#programs[@]})) || { echo "usage: check_package.sh <build-dir> <program>..." >&2; exit 2; }
# No program started here may autolaunch a session bus that would outlive it.
export DBUS_SESSION_BUS_ADDRESS=disabled:
work=$(mktemp -d)
# The programs started here get a runtime folder of their own: without one
# (root has none), Qt makes /tmp/runtime-<user>, which would stay.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

fail() { echo "FAILED: $*" >&2; exit 1; }

# A private Xvfb, for starting installed programs the way a desktop would.
xvfb_pid=
trap 'rm -rf "$work"; [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null' EXIT
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  display=:$(head -1 "$work/display")
}

# Runs a command line (as a desktop entry's Exec gives it) with a request file
# naming no picture, and waits for the window called $2; the program is ended
# after. A loaded machine may take seconds to map it: up to 30 s are given, and
# when no window came, what the program said and whether it still ran are shown.
starts_a_window() {
  local command=$1 title=$2 pid found= log=$work/start.log
  mkdir -p "$work/root"
  DISPLAY=$display QT_QPA_PLATFORM=xcb VORLANE_ROOT=$work/root $command >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    DISPLAY=$display xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && { found=1; break; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $found ]]; then
    if kill -0 "$pid" 2>/dev/null; then
      echo "no window '$title' within 30 s; the program still runs" >&2
    else
      echo "the program ended before its window '$title' showed" >&2
    fi
    sed 's/^/  | /' "$log" >&2
    kill -0 "$xvfb_pid" 2>/dev/null || echo "Xvfb on $display has ended:" >&2
    sed 's/^/  X | /' "$work/xvfb.log" >&2
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  [[ -n $found ]]
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in "${programs[@]}"; do
  [[ -x $prefix/lib/vorlane/$program ]] || fail "$program not installed in lib/vorlane"
  [[ $(readlink -f "$prefix/bin/$program") == "$prefix/lib/vorlane/$program" ]] ||
    fail "bin/$program does not lead to lib/vorlane/$program"
  [[ -f $prefix/share/icons/hicolor/48x48/apps/$program.png ]] || fail "no 48x48 icon for $program"
  [[ -f $prefix/share/icons/hicolor/scalable/apps/$program.svg ]] || fail "no scalable icon for $program"
  [[ -f $prefix/share/man/man1/$program.1.gz ]] || fail "no manual page for $program"
  man -l "$prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null | grep . &&
    fail "the manual page of $program has errors"
done
# apropos finds every page by the suite's name, and by the French and
# English words a user would search for (an index of a copy: the uninstall
# check below wants the prefix as it was installed).
cp -r "$prefix/share/man" "$work/man"
mandb -q "$work/man" 2>/dev/null
for query in vorlane:"${programs[*]}" courrier:sendora mail:sendora photo:pictarn \
             imprimante:spoolet printer:spoolet résolution:"lumoset lumora"; do
  found=$(apropos -M "$work/man" "${query%%:*}" 2>/dev/null | cut -d' ' -f1 | sort | xargs)
  for program in ${query#*:}; do
    [[ " $found " == *" $program "* ]] || fail "apropos ${query%%:*} does not find $program (found: $found)"
  done
done
entries=("$prefix"/share/applications/{pictarn,sendora,spoolet}.desktop "$prefix/share/vorlane/autostart/spoolet.desktop")
desktop-file-validate "${entries[@]}" || fail "desktop entries do not validate"
grep -qx "Exec=$prefix/bin/pictarn %f" "$prefix/share/applications/pictarn.desktop" ||
  fail "pictarn's entry does not start the installed program on the chosen file"
grep -qx 'MimeType=image/jpeg;image/bmp;' "$prefix/share/applications/pictarn.desktop" ||
  fail "pictarn's entry does not offer JPEG and bitmap pictures"
start_xvfb
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/pictarn.desktop")
exec_line=${exec_line//%f/$work/root/choisie.jpg} # as a file manager fills it in
starts_a_window "$exec_line" '^PICTARN$' || fail "pictarn does not start from its desktop entry"
echo "install: ok (pictarn starts from its desktop entry)"

# Uninstalling by the manifest leaves nothing behind.
xargs rm -f < "$build/install_manifest.txt"
left=$(find "$prefix" -type f -o -type l)
[[ -z $left ]] || fail "files left after uninstalling: $left"
echo "uninstall: ok"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
info=$(dpkg-deb --info "$deb")
grep -q 'Depends:.*libqt6widgets6' <<<"$info" || fail "Depends lacks the Qt libraries: $info"
for relation in 'Depends:.*qt6-wayland' 'Depends:.*qt6-translations-l10n' \
                'Recommends:.*default-mta | mail-transport-agent' 'Recommends:.*[ ,]cups,'; do
  grep -q "$relation" <<<"$info" || fail "no '$relation': $info"
done
contents=$(dpkg-deb --contents "$deb")
packaged=(./usr/lib/vorlane/pictarn ./usr/bin/pictarn ./usr/share/applications/pictarn.desktop
          ./usr/lib/vorlane/vorlane-installed ./usr/lib/vorlane/gnome_display.so
          ./usr/lib/vorlane/x11_display.so
          ./usr/share/icons/hicolor/48x48/apps/spoolet.png ./usr/share/vorlane/autostart/spoolet.desktop)
for program in "${programs[@]}"; do packaged+=("./usr/share/man/man1/$program.1.gz"); done
for path in "${packaged[@]}"; do
  grep -q " $path" <<<"$contents" || fail "package lacks $path"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/pictarn.desktop |
  grep -qx 'Exec=/usr/bin/pictarn %f' || fail "the packaged entry does not start /usr/bin/pictarn"
dpkg-deb -x "$deb" "$work/unpacked"
starts_a_window "$work/unpacked/usr/bin/pictarn" '^PICTARN$' ||
  fail "the packaged pictarn does not start"
echo "package: ok ($(basename "$deb"); its pictarn starts)"

if command -v lintian >/dev/null; then
  # lintian leaves a database file (mldbm-*) in its temporary folder: ours.
  mkdir "$work/lintian-tmp"
  report=$(TMPDIR=$work/lintian-tmp lintian --allow-root --display-info "$deb" 2>&1 || true)
  echo "$report"
  ! grep -q '^E:' <<<"$report" || fail "lintian reports errors"
  if [[ -z ${VORLANE_UNHARDENED:-} ]]; then
    ! grep -Eq 'hardening-no-(bindnow|fortify-functions|relro|pie)' <<<"$report" ||
      fail "the programs are built without the hardening Debian asks for"
  fi
  ! grep -q 'desktop-entry-lacks-keywords-entry' <<<"$report" || fail "a desktop entry has no keywords"
  ! grep -Eq 'no-manual-page|manpage' <<<"$report" || fail "lintian finds fault with the manual pages"
  ! grep -q 'desktop-mime-but-no-exec-code' <<<"$report" || fail "pictarn's entry takes no file"
  echo "lintian: no errors, manual pages accepted, hardened, entries with keywords"
fi
