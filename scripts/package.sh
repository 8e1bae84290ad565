#!/usr/bin/env bash
# Builds the Debian package of both programs (with the simulators, templates, sounds, desktop
# entries and icons) from the build tree, build/ or $AERION_BUILD_DIR, into its package/ folder.
# Prints the package's path as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AERION_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >&2
cd "$build"
rm -f package/aerion_*.deb
cpack -G DEB --config CPackConfig.cmake >&2
ls "$build"/package/aerion_*.deb
