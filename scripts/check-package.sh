#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: its fields and dependencies, the
# files it holds, its desktop entries; then, as root, installs it on this machine, runs the
# installed programs and removes it again (also when a check fails).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$("$root/scripts/package.sh" | tail -n 1)
work=$(mktemp -d)
installed=no
cleanup() {
  if [[ $installed == yes ]]; then
    dpkg -r aerion >/dev/null || echo "check-package: could not remove the package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

echo "== $deb"
dpkg-deb --info "$deb" | tee "$work/info"
for dependency in libqt6core6 libqt6widgets6 libqt6serialport6 libquazip1-qt6 libqt6sql6-sqlite \
  qt6-translations-l10n fonts-liberation; do
  grep -Eq "^ Depends:.*\b$dependency\b" "$work/info" || fail "no dependency on $dependency"
done

# Lines of "tar -tv": mode, owner, size, date, time, path (paths may hold blanks).
dpkg-deb --contents "$deb" | sed -E 's/^(\S+\s+){5}//; s|^\./|/|' > "$work/contents"
for path in /usr/bin/aerion /usr/bin/KinProtocolo /usr/bin/interface-sim /usr/bin/ergosim \
  "/usr/share/aerion/Modelos/Aerion Esteira.xltx" "/usr/share/aerion/Modelos/Aerion Ciclo.xltx" \
  /usr/share/aerion/default-logo.jpg /usr/share/aerion/bipp.wav /usr/share/aerion/bipg.wav \
  /usr/share/aerion/icons/16/edit-find.png /usr/share/aerion/icons/32/document-save.png \
  /usr/share/applications/aerion.desktop /usr/share/applications/kinprotocolo.desktop \
  /usr/share/icons/hicolor/scalable/apps/aerion.svg /usr/share/icons/hicolor/scalable/apps/kinprotocolo.svg; do
  grep -Fxq "$path" "$work/contents" || fail "missing $path"
done
echo "== contents: $(grep -cv '/$' "$work/contents") files"

dpkg-deb -x "$deb" "$work/root"
for entry in aerion kinprotocolo; do
  desktop-file-validate "$work/root/usr/share/applications/$entry.desktop" || fail "$entry.desktop is not valid"
done
grep -Fxq "Name[pt_BR]=Aerion 7.0" "$work/root/usr/share/applications/aerion.desktop" || fail "aerion.desktop name"
grep -Fxq "Name[pt_BR]=Kinetra - Protocolo" "$work/root/usr/share/applications/kinprotocolo.desktop" ||
  fail "kinprotocolo.desktop name"

if [[ $(id -u) -ne 0 ]]; then
  echo "check-package: not root, so the package is not installed and run here (skipped)"
  exit 0
fi
if dpkg-query -W -f='${Status}' aerion 2>/dev/null | grep -q "install ok installed"; then
  fail "a package named aerion is installed already; remove it first (dpkg -r aerion)"
fi
installed=yes
dpkg -i "$deb"
version=$(sed -n 's/^project(Aerion VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ $(env -u DISPLAY /usr/bin/aerion --version) == "aerion $version" ]] || fail "aerion --version"
bench_version=$(sed -n 's/.*BenchVersion\[\] = "\([0-9.]*\)".*/\1/p' "$root/src/kinprotocolo/frmprincipal.h")
[[ $(env -u DISPLAY /usr/bin/KinProtocolo --version) == "KinProtocolo $bench_version" ]] ||
  fail "KinProtocolo --version"
echo "== --version: aerion $version, KinProtocolo $bench_version"

# Each installed program starts on a display of its own for a user of its own, and closes as its
# window's close button closes it.
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
run_and_close() { # program, the start of its window title
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$work/runtime \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
    '"$1" & program=$!
     "$0" "$2" 30 || { kill $program; exit 1; }
     wait $program' "$root/scripts/close-window.py" "$1" "$2"
}

# The installed bench tool keeps its settings in the user's configuration folder.
run_and_close /usr/bin/KinProtocolo "Kinetra - Protocolo" || fail "KinProtocolo did not start and close"
settings="$home/config/KinProtocolo/kinprotocolo.ini"
grep -q '^\[Parametros\]' "$settings" || fail "no settings in $settings"
grep -q '^cpDivisoes=4000' "$settings" || fail "unexpected settings in $settings"
[[ ! -e /usr/bin/kinprotocolo.ini ]] || fail "settings written beside the program"
echo "== KinProtocolo wrote $settings"

# The installed station makes its database and settings in the user's data folder.
run_and_close /usr/bin/aerion "Aerion" || fail "aerion did not start and close"
for file in aerion.db aerion.conf; do
  [[ -s "$home/data/Norvale/Aerion70/$file" ]] || fail "aerion made no $file"
done
echo "== aerion made its database and settings in $home/data/Norvale/Aerion70"
echo "check-package: all checks passed"
