#!/usr/bin/env bash
# Builds the Debian package build/package/orvandel_VERSION_ARCH.deb: the programs built
# with Debian's own compiler and hardening flags, installed under /usr, packed by CPack
# (its dependencies found by dpkg-shlibdeps). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${ORVANDEL_NO_INSTALL:-0}" = 1 ] || scripts/install-deps.sh >&2
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake --preset package >/dev/null
cmake --build --preset package >&2
rm -f build/package/orvandel_*.deb
(cd build/package && cpack -G DEB >&2)
ls build/package/orvandel_*.deb
