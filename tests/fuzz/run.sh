#!/bin/sh
# Runs every libFuzzer program of a QX_FUZZ build for a bounded time each,
# starting from a copy of its seed corpus and the inputs of earlier faults
# (the repository is not written).  Fails when any program reports a fault;
# the input that caused it is left in the work directory shown.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qx-fuzz-run-XXXXXX") || exit 2
status=0
for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  program="$build/bin/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "fuzz_$name: not built (configure with -DQX_FUZZ=ON and clang++)" >&2
    status=1
    continue
  fi
  mkdir -p "$work/$name/corpus" "$work/$name/found"
  cp "$corpus"* "$work/$name/corpus/"
  if [ -d "$here/regressions/$name" ]; then
    cp "$here/regressions/$name/"* "$work/$name/corpus/" 2>/dev/null
  fi
  echo "fuzz_$name: $seconds s"
  if ! (cd "$work/$name" &&
        "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -close_fd_mask=1 -print_final_stats=1 \
          -artifact_prefix="$work/$name/found/" "$work/$name/corpus" \
          >"$work/$name/log" 2>&1); then
    echo "fuzz_$name: FAULT - see $work/$name/log and $work/$name/found/" >&2
    tail -n 40 "$work/$name/log" >&2
    status=1
  fi
done
if [ $status -eq 0 ]; then
  rm -rf "$work"
  echo "fuzzing: no fault found"
fi
exit $status
