#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:
#   run-fuzzer.sh <program> <seconds> <seed folder> <work folder>
# It starts from the seeds kept in the repository and the corpus grown by earlier runs
# (<work folder>/corpus, where new inputs go), and writes an input that fails to
# <work folder>/findings/. Exits non-zero on a finding.
set -euo pipefail
program=$1
seconds=$2
seeds=$3
work=$4
mkdir -p "$work/corpus" "$work/findings"
# The settings file target writes a file per input, and every write is synced to disk: in memory
# that costs nothing.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
exec "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -error_exitcode=1 \
  -timeout_exitcode=1 -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"
