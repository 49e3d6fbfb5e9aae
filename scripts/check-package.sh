#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian would: lintian (no error), the
# AppStream metadata and the desktop entry validated; then, as root, installs it with
# apt-get, runs the installed program from another folder (its version, the installed
# demo band, its man pages) and removes it again, checking nothing of it is left.
# ORVANDEL_NO_INSTALL=1 skips the install (a machine set up by hand, or no root).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh)
echo "package: $deb"
lintian --fail-on error "$deb"
appstreamcli validate --no-net data/org.orvandel.Orvandel.metainfo.xml
hints=$(desktop-file-validate data/org.orvandel.Orvandel.desktop 2>&1 || true)
if [ -n "$hints" ]; then echo "$hints"; exit 1; fi
if [ "${ORVANDEL_NO_INSTALL:-0}" = 1 ] || [ "$(id -u)" -ne 0 ]; then exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
(
  cd "$work"
  orvandel --version
  orvandel --headless --batch --demo --dir "$work/settings" --speaker-file usb.wav --waterfall band.png
  test -s usb.wav && test -s band.png
  man -w orvandel && man -w orvandel-link
  test -f /usr/share/metainfo/org.orvandel.Orvandel.metainfo.xml
  test -f /usr/share/orvandel/help/help_en.html
)
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvandel >/dev/null
for left in /usr/bin/orvandel /usr/bin/orvandel-link /usr/libexec/orvandel /usr/share/orvandel \
            /usr/share/doc/orvandel /usr/share/applications/org.orvandel.Orvandel.desktop; do
  if [ -e "$left" ]; then echo "left behind: $left"; exit 1; fi
done
echo "package installed, run and removed"
