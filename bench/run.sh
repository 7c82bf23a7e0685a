#!/usr/bin/env bash
# Runs every benchmark (bench/<name>/run.sh) against one build and prints,
# for each, its side-by-side figures and the ratio to its peer or floor.
# usage: bench/run.sh [BIN_DIR]   (default: build/bin)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build/bin}" && pwd) || { echo "no build at ${1:-build/bin}"; exit 1; }
status=0
for script in "$here"/*/run.sh; do
  name=$(basename "$(dirname "$script")")
  echo "== $name"
  bash "$script" "$bin" || { echo "$name: failed"; status=1; }
  echo
done
exit $status
