#!/usr/bin/env bash
# lumoset and lumora under Wine on an Xorg server with the dummy driver: lumoset saves the size in
# effect and switches the X screen to the one in fResol.ini, lumora switches it back, and a size
# the screen does not offer changes nothing. The X server itself (xdpyinfo) is the witness. The
# programs run in a Wine session of their own on that server (on the other tests' Xvfb every
# switch is refused), with their settings files in a private folder (VORLANE_ROOT).
#   dummy_screen_test.sh BUILD-FOLDER [OUTPUT-FILE]   (the status lines go there too)
set -euo pipefail
build=$(cd "$1" && pwd)
output=${2:-}
tree=$(cd "$(dirname "$0")/../../.." && pwd)
if ! command -v Xorg >/dev/null || [[ ! -f /usr/lib/xorg/modules/drivers/dummy_drv.so ]]; then
  echo "Xorg or its dummy driver is missing (xserver-xorg-core, xserver-xorg-video-dummy)"
  exit 77
fi

work=$(mktemp -d /tmp/vorlane-dummy-screen-XXXXXX)
# The session's own folder, named before anything can fail: stopping it never
# stops the build's shared session.
export VORLANE_WINE_STATE=$work/wine
xorg=
finish() {
  if [[ -d $VORLANE_WINE_STATE ]]; then
    "$tree/scripts/windows-session" stop "$build" >/dev/null 2>&1 || true
  fi
  if [[ -n $xorg ]]; then kill "$xorg" 2>/dev/null || true; wait "$xorg" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "mon"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "mon"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024" "1024x768" "800x600"
    EndSubSection
EndSection
CONF
# Xorg takes a relative -config path only: it runs from the test's folder.
(cd "$work" && exec Xorg -config xorg.conf -logfile "$work/xorg.log" -noreset -nolisten tcp \
  -displayfd 3 3>"$work/display" </dev/null >"$work/xorg.out" 2>&1) &
xorg=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xorg does not start:"; tail -20 "$work/xorg.log"; exit 1; }
display=:$(cat "$work/display")
export VORLANE_WINE_DISPLAY=$display

screen() { DISPLAY=$display xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p'; }
root=$work/root
mkdir -p "$root"
failed=0
say() { echo "$*"; [[ -z $output ]] || echo "$*" >>"$output"; }
[[ -z $output ]] || : >"$output"

# program, wanted size (or "" for no fResol.ini), status and screen expected after it
run() {
  local program=$1 wanted=$2 status=$3 after=$4 got line
  if [[ -n $wanted ]]; then
    printf '[Resolution]\r\nX=%s\r\nY=%s\r\n' "${wanted%x*}" "${wanted#*x}" >"$root/fResol.ini"
  fi
  local before
  before=$(screen)
  set +e
  line=$(VORLANE_ROOT="Z:${root//\//\\}" "$build/wine-run" "$build/bin/$program.exe" 2>&1 </dev/null)
  got=$?
  set -e
  say "$program (écran $before, voulu ${wanted:-rien}) : état $got, écran $(screen)${line:+ ; $line}"
  if [[ $got != "$status" || $(screen) != "$after" ]]; then
    say "  FAUX : attendu l'état $status et l'écran $after"
    failed=1
  fi
}
saved() { tr -d '\r' <"$root/fResolution.txt" | tr '\n' ' '; }

[[ $(screen) == 1280x1024 ]] || { echo "the dummy screen starts at $(screen), not 1280x1024"; exit 1; }
run lumoset 1024x768 0 1024x768
[[ $(saved) == "[Resolution] X= 1280 Y= 1024 " ]] || { say "  FAUX : fResolution.txt holds $(saved)"; failed=1; }
run lumora "" 0 1280x1024
run lumoset 800x600 0 800x600
run lumoset 1024x768 0 1024x768
# The second run saved the size the first one set.
[[ $(saved) == "[Resolution] X= 800 Y= 600 " ]] || { say "  FAUX : fResolution.txt holds $(saved)"; failed=1; }
run lumora "" 0 800x600
run lumoset 1234x567 3 800x600
exit $failed
