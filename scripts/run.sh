#!/usr/bin/env bash
# Installs what is missing, builds, and starts the station.
# Without AERION_SERIAL_PORTS the Interface simulator is started on a pseudo-terminal and the
# station is pointed at it; with it, the station uses the devices listed there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AERION_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
bin="$build/bin"
if [[ -z "${AERION_SERIAL_PORTS:-}" && -x "$bin/interface-sim" ]]; then
  link=$(mktemp -u /tmp/aerion-interface.XXXXXX)
  # Lines appended to the control file act on the simulated sensor (calibration: see README.md).
  control="$link.control"
  : > "$control"
  "$bin/interface-sim" --link "$link" --control "$control" &
  sim=$!
  trap 'kill $sim 2>/dev/null || true; rm -f "$link" "$control"' EXIT
  echo "Interface simulator: calibration commands go to $control" >&2
  for _ in $(seq 50); do [[ -e "$link" ]] && break; sleep 0.1; done
  export AERION_SERIAL_PORTS="$link"
fi
"$bin/aerion"
