#!/usr/bin/env bash
# Runs the fuzz targets longer than the test command does:
#   scripts/fuzz.sh [seconds] [target...]
# Each named target (default: every tests/fuzz/fuzz_<target>.cpp) runs for the given seconds
# (default 600), one after another, after a build. The corpus each run grows is kept for the next
# in build/fuzz/runs/<target>/corpus; an input that fails is written to
# build/fuzz/runs/<target>/findings/ and replays with build/fuzz/build/bin/fuzz_<target> <file>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AERION_BUILD_DIR:-$root/build}
seconds=${1:-600}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

"$root/scripts/build.sh"
failed=()
for target in "${targets[@]}"; do
  program="$build/fuzz/build/bin/fuzz_$target"
  if [[ ! -x "$program" ]]; then
    echo "No fuzz build of $target: clang with libFuzzer missing, or AERION_FUZZ is off" >&2
    exit 1
  fi
  echo "== $target: $seconds s"
  "$root/tests/fuzz/run-fuzzer.sh" "$program" "$seconds" "$root/tests/fuzz/seeds/$target" \
    "$build/fuzz/runs/$target" || failed+=("$target")
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Findings in: ${failed[*]} (see $build/fuzz/runs/<target>/findings/)" >&2
  exit 1
fi
echo "No findings."
