#!/usr/bin/env bash
# Checks the line that scripts/deps prints for a normal user: unattended, with
# what that command needs and nothing a run as root alone uses, and, where the
# apt sources lack deb-src lines, one that adds them so that the next run finds
# everything. dpkg-query, id and apt-get are fakes; the apt folder is private.
#   deps_test.sh <scripts/deps>
set -uo pipefail
deps=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/bin" "$work/apt/sources.list.d"
# A normal user.
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' >"$work/bin/id"
# Installed: the packages listed in $work/installed, or all of them when it says ALL.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
if grep -qx ALL "$FAKE_INSTALLED" || grep -qx "$package" "$FAKE_INSTALLED"; then
  printf 'install ok installed'
else
  exit 1
fi
EOF
# apt-get records its arguments, one call a line.
printf '#!/bin/sh\necho "$*" >>"$FAKE_APT_LOG"\n' >"$work/bin/apt-get"
chmod +x "$work/bin/"*
: >"$work/installed"

# A fresh Debian's sources: a one-line entry and a deb822 one, no deb-src.
echo 'deb http://deb.debian.org/debian bookworm main' >"$work/apt/sources.list"
printf 'Types: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\n' \
  >"$work/apt/sources.list.d/debian-security.sources"

# deps <mode>: runs scripts/deps as the normal user; its standard error in $work/out.
deps() {
  PATH=$work/bin:$PATH VORLANE_APT_ETC=$work/apt FAKE_INSTALLED=$work/installed \
    "$deps" "$1" >"$work/stdout" 2>"$work/out"
}
# The command inside the printed su -c '...'.
printed_line() { sed -n "s/^  su -c '\(.*\)'$/\1/p" "$work/out"; }
has() { [[ " $1 " == *" $2 "* ]]; }

# Each mode asks for its own packages, unattended; dma never (a normal user's
# run skips the mail tests); deb-src lines only for what builds for Windows.
for mode in build package demo test; do
  deps "$mode"
  status=$?
  line=$(printed_line)
  ((status == 1)) || fail "$mode: status $status with everything missing (1 expected)"
  [[ -n $line ]] || { fail "$mode: no su -c line printed: $(cat "$work/out")"; continue; }
  [[ $line == "export DEBIAN_FRONTEND=noninteractive; "* ]] || fail "$mode: the line does not run unattended: $line"
  has "$line" cmake || fail "$mode: the line installs no cmake"
  has "$line" dma && fail "$mode: the line installs dma"
  case $mode in
    build) ! has "$line" file && ! has "$line" xvfb || fail "build: the line installs more than the build packages" ;;
    package) has "$line" file && has "$line" dpkg-dev && ! has "$line" xvfb || fail "package: the line lacks file or dpkg-dev, or installs the demo's packages" ;;
    demo) has "$line" xvfb && ! has "$line" clang && ! has "$line" lintian || fail "demo: the line lacks xvfb or installs the test tools" ;;
    test) has "$line" clang && has "$line" wine || fail "test: the line lacks clang or wine" ;;
  esac
  if [[ $mode == test ]]; then
    [[ $line == *deb-src* ]] || fail "test: the line does not add the missing deb-src lines"
  else
    [[ $line == *deb-src* ]] && fail "$mode: the line writes deb-src lines it does not need"
  fi
done

# The line for ./test, run as root would run it, writes the deb-src lines and
# installs; after it, nothing is missing and scripts/deps test passes.
deps test
line=$(printed_line)
PATH=$work/bin:$PATH FAKE_APT_LOG=$work/apt.log sh -c "$line" || fail "the printed line failed: $line"
[[ $(sed -n 1p "$work/apt.log" 2>/dev/null) == update ]] || fail "the line does not update the package lists first"
install=$(sed -n 2p "$work/apt.log" 2>/dev/null)
[[ $install == "install -y --no-install-recommends "* ]] || fail "the line does not install unattended: $install"
written=$work/apt/sources.list.d/vorlane-deb-src.sources
for expected in "URIs: http://deb.debian.org/debian" "URIs: http://deb.debian.org/debian-security" \
                "Suites: bookworm" "Suites: bookworm-security"; do
  grep -qx "$expected" "$written" 2>/dev/null || fail "deb-src file lacks '$expected': $(cat "$written" 2>/dev/null)"
done
[[ $(grep -c '^Types: deb-src$' "$written" 2>/dev/null) == 2 ]] || fail "deb-src file does not hold two deb-src stanzas"
echo ALL >"$work/installed"
deps test
status=$?
((status == 0)) || fail "scripts/deps test after the line: status $status: $(cat "$work/out")"
[[ -s $work/out ]] && fail "scripts/deps test after the line still asks: $(cat "$work/out")"

# A source line that su's single quotes could not carry is not spelled out.
rm -f "$written"
echo "deb http://deb.debian.org/it's bookworm main" >"$work/apt/sources.list"
deps test
[[ -z $(printed_line) ]] || fail "a source line with a quote went into the printed line"
grep -q "en tant que root" "$work/out" || fail "no word on running scripts/deps as root: $(cat "$work/out")"

((failures == 0)) || exit 1
echo "deps: every line checked"
