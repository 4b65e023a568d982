#!/usr/bin/env bash
# scripts/mail_reach against stand-ins of exim4 and postconf: local-only
# configurations are told, a smarthost or an unknown transport is not.
set -euo pipefail
script=$1/scripts/mail_reach
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# stub <name> <output> [status]: a program on the stand-ins' PATH.
stub() {
  rm -f "$stubs"/exim4 "$stubs"/postconf
  printf '#!/bin/sh\nprintf "%%s\\n" "%s"\nexit %s\n' "$2" "${3:-0}" > "$stubs/$1"
  chmod +x "$stubs/$1"
}
# The stand-ins are on PATH, as for root; /usr/sbin is an empty folder.
reach() { PATH=$stubs:/usr/bin:/bin VORLANE_SBIN=$stubs/none "$script"; }

stub exim4 "vorlane-check@example.com is undeliverable: Mailing to remote domains not supported" 2
reach && fail "exim4 for local delivery only was not told"
stub exim4 "vorlane-check@example.com
  router = smarthost, transport = remote_smtp_smarthost
  host smtp.exemple.fr [192.0.2.1] port=587"
reach || fail "exim4 with a smarthost was told as local only"
stub postconf "error"
reach && fail "postfix set up as local only was not told"
stub postconf "smtp"
reach || fail "postfix that sends out was told as local only"
rm -f "$stubs"/postconf
reach || fail "no transport that can tell was told as local only"

# A normal user: exim4 in /usr/sbin, off the PATH, and the reason of the
# local-only router hidden from anyone but an admin user.
mkdir -p "$stubs/sbin"
printf '#!/bin/sh\necho "R: nonlocal for $2" >&2\necho "$2 is undeliverable"\nexit 2\n' > "$stubs/sbin/exim4"
chmod +x "$stubs/sbin/exim4"
PATH=/usr/bin:/bin VORLANE_SBIN=$stubs/sbin "$script" &&
  fail "exim4 for local delivery only was not told to a normal user"
# Undeliverable for another reason (no DNS on an Internet configuration) is not local only.
printf '#!/bin/sh\necho "R: dnslookup for $2" >&2\necho "$2 is undeliverable"\nexit 2\n' > "$stubs/sbin/exim4"
PATH=/usr/bin:/bin VORLANE_SBIN=$stubs/sbin "$script" ||
  fail "exim4 that could not look a domain up was told as local only"
echo "mail_reach: ok"
