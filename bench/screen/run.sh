#!/usr/bin/env bash
# Presenting the page on the terminal face: bytes sent and time for a full
# repaint (every cell changed) and for a one-cell change, the terminal being
# a pseudo-terminal read by a thread.  Target: a one-cell change costs at most
# 40 bytes.  usage: run.sh [BIN_DIR]   (the libraries sit in its parent)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/bin}
build=$bin/..
. "$here/../median_time.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -std=c++20 -O2 -I "$here/../.." "$here/present.cpp" "$build/libqx_machine.a" \
  $(pkg-config --libs ncursesw) -pthread -o "$work/present"

full_bytes=$("$work/present" full 1)
cell_bytes=$("$work/present" cell 1)
full_ms=$(median_ms 5 "$work/present" full 200)
cell_ms=$(median_ms 5 "$work/present" cell 200)
printf '%-44s %10s bytes\n' "full repaint" "$full_bytes" "one-cell change" "$cell_bytes"
printf '%-44s %10s ms\n' "200 full repaints" "$full_ms" "200 one-cell changes" "$cell_ms"
printf '%-44s %10s\n' "bytes: full repaint / one-cell change" "$(ratio "$full_bytes" "$cell_bytes")"
[ "$cell_bytes" -le 40 ] || { echo "a one-cell change sent more than 40 bytes"; exit 1; }
