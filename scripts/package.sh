#!/usr/bin/env bash
# Builds the Debian package of Ostrel from the programs it installs: writes
# ostrel_VERSION_ARCH.deb into the build tree (build/, or $OSTREL_BUILD_DIR) and prints its path.
# Install it with: sudo apt-get install ./build/ostrel_*.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${OSTREL_BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac

# dpkg-shlibdeps, which finds the packages of the libraries, comes with build-essential.
"$here/scripts/deps.sh" --build
configure=()
[ -e "$build/CMakeCache.txt" ] || configure=(-DOSTREL_BUILD_TESTS=OFF)
OSTREL_BUILD_DIR="$build" OSTREL_TARGETS=ostrel_programs "$here/scripts/build.sh" "${configure[@]}"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/ostrel_*.deb
