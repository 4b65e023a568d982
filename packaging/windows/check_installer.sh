#!/usr/bin/env bash
# Builds the Windows installer and checks it under Wine, in the build's Wine
# session: a silent install into a folder of the session's prefix; the
# programs, Qt's French texts and every DLL they or the plugins import in
# place (or Wine's own); the start-menu entries; sendora started from there,
# with nothing of the build on the DLL path, until its window shows, then
# closed through its window; last a silent uninstall that leaves nothing.
#   check_installer.sh <build-windows> <program>...   (the suite's programs)
set -euo pipefail
build=$(realpath "$1")
shift
programs=("$@")
((${#programs[@]})) || { echo "usage: check_installer.sh <build-windows> <program>..." >&2; exit 2; }
tree=$(cd "$(dirname "$0")/../.." && pwd)
eval "$(grep '^export VORLANE_WINE_STATE' "$build/wine-run")"
objdump=x86_64-w64-mingw32-objdump

fail() { echo "FAILED: $*" >&2; exit 1; }

work=$(mktemp -d)
sendora_pid=
cleanup() {
  [[ -n $sendora_pid ]] && kill "$sendora_pid" 2>/dev/null
  rm -rf "$work" "${install_root:-}"
}
trap cleanup EXIT

start=$(date +%s.%N)
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the installer"; }
installer=$work/package/Vorlane-$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")-win64.exe
[[ -f $installer ]] || fail "no installer $installer"
awk -v start="$start" -v end="$(date +%s.%N)" -v name="$(basename "$installer")" -v size="$(stat -c %s "$installer")" \
  'BEGIN { printf "installer built in %.1f s: %s (%.1f MB)\n", end - start, name, size / 1e6 }'

"$tree/scripts/windows-session" start "$build"
drive_c=$VORLANE_WINE_STATE/prefix/drive_c
export DISPLAY=:$(cat "$VORLANE_WINE_STATE/display")

# A folder of the prefix's own, for this run only.
name=installer-test-$$
install_root=$drive_c/$name
folder=$install_root/Vorlane
windows_folder="C:\\$name\\Vorlane"
"$build/wine-run" "$installer" /S "/D=$windows_folder" </dev/null >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the silent install failed"; }

for program in "${programs[@]}"; do
  [[ -f $folder/$program.exe ]] || fail "$program.exe not installed"
done
[[ -f $folder/Uninstall.exe ]] || fail "no Uninstall.exe"
for file in plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll \
            plugins/imageformats/qjpeg.dll translations/qtbase_fr.qm qt.conf; do
  [[ -f $folder/$file ]] || fail "$file not installed"
done
grep -q '^Plugins = plugins' "$folder/qt.conf" || fail "qt.conf does not name the plugins folder"
grep -q '^Translations = translations' "$folder/qt.conf" || fail "qt.conf does not name the translations folder"

# Every DLL that a program, a plugin or an installed DLL imports lies in the
# installation folder or is Wine's own (a system DLL, or one of the API sets,
# "api-ms-win-...", that the loader maps to system DLLs). Names are case-blind.
available=$(cd "$folder" && ls ./*.dll | sed 's|^\./||'; ls "$drive_c/windows/system32")
available=${available,,}
while IFS= read -r binary; do
  for dll in $("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
    [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-win-* ]] && continue
    grep -qxF "${dll,,}" <<<"$available" || fail "${binary#"$folder"/} needs $dll, which is not installed"
  done
done < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
# The copies are stripped: libstdc++ alone would weigh 23 MB with its debugging sections.
"$objdump" -h "$folder/libstdc++-6.dll" | grep -q '\.debug_' && fail "libstdc++-6.dll is not stripped"

menu=$(find "$drive_c" -ipath '*/Start Menu/Programs/Vorlane' -type d)
[[ -n $menu ]] || fail "no start-menu folder Vorlane"
for entry in Sendora Pictarn Spoolet; do
  [[ -f $menu/$entry.lnk ]] || fail "no start-menu entry $entry"
done

# sendora from the installation folder, with nothing of the build on the path:
# its window shows only when Qt's DLLs, the windows platform plugin and
# mingw-w64's runtime all loaded. Qt says where it took its plugins from (Wine's
# Z: drive would also reach those of the build machine's Qt). The request file
# lies in a root of its own (VORLANE_ROOT).
mkdir -p "$work/root/vorlane"
printf 'dupont@exemple.fr' >"$work/root/vorlane/Email.txt"
VORLANE_WINE_OWN_DLLS=1 VORLANE_ROOT="Z:${work//\//\\}\\root\\" \
  WINEQT_DEBUG_PLUGINS=1 WINEQT_FORCE_STDERR_LOGGING=1 \
  "$build/wine-run" "$windows_folder\\sendora.exe" </dev/null >"$work/sendora.log" 2>&1 &
sendora_pid=$!
title="Envoi d'Emails via Outlook express !"
shown=
# A loaded machine takes a while to start a Wine program: up to 60 s.
for _ in $(seq 600); do
  xdotool search --name "^$title\$" >/dev/null 2>&1 && { shown=1; break; }
  kill -0 "$sendora_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $shown ]]; then
  sed 's/^/  | /' "$work/sendora.log" >&2
  fail "the installed sendora showed no window"
fi
# taskkill without /f asks the window to close, as its close box would.
"$build/wine-run" taskkill /im sendora.exe </dev/null >/dev/null 2>&1 || true
for _ in $(seq 200); do
  kill -0 "$sendora_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$sendora_pid" 2>/dev/null && fail "the installed sendora did not end when its window was closed"
status=0
wait "$sendora_pid" || status=$?
sendora_pid=
((status == 0)) || { sed 's/^/  | /' "$work/sendora.log" >&2; fail "the installed sendora ended with status $status"; }
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  grep -qF "\"C:/$name/Vorlane/plugins/$plugin\" loaded library" "$work/sendora.log" ||
    fail "sendora did not load $plugin from the installation folder"
done

# The uninstaller copies itself elsewhere and returns at once: its work is
# waited for (up to 30 s).
"$build/wine-run" "$windows_folder\\Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log" >&2; fail "the silent uninstall failed"; }
for _ in $(seq 300); do
  [[ -e $folder || -e $menu ]] || break
  sleep 0.1
done
[[ -e $folder ]] && fail "the uninstall left $(cd "$folder" && find . -mindepth 1 | head -5 | xargs)"
[[ -e $menu ]] && fail "the uninstall left the start-menu folder"
echo "installed, started and uninstalled under Wine"
