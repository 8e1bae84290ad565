#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: when every package is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ ccache pkg-config clang-format
  # Qt 6 and the libraries the programs link
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev qt6-multimedia-dev
  libquazip1-qt6-dev qt6-translations-l10n
  # fonts, icons
  fonts-liberation tango-icon-theme
  # headless runs, screenshots and independent readers used by the tests
  xvfb xauth imagemagick poppler-utils python3-openpyxl sqlite3 libreoffice-calc-nogui
  # the Debian package and its check (scripts/package.sh, scripts/check-package.sh)
  dpkg-dev desktop-file-utils python3-xlib
  # benchmarks
  libbenchmark-dev
  # the reference tool that turns real breath-by-breath tests into station records (and draws
  # what its references rest on)
  python3-numpy python3-matplotlib
  # fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
