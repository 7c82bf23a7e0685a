#!/usr/bin/env bash
# Presenting the page on the terminal face.
#  1. Bytes sent and time for a full repaint (every cell changed) and for a
#     one-cell change, the terminal being a pseudo-terminal read by a thread.
#     Target: a one-cell change costs at most 40 bytes.
#  2. Bytes per page forward through one text: qxview's PgDn on a card of the
#     text beside less's Space on the same text, for a terminal type that
#     erases in the background colour (xterm-256color) and one that cannot
#     (tmux-256color), where blanks that replace text are written or, as
#     tmux repeats a character, repeated.  Target: at most less's on both.
#  3. Bytes of the user's small steps (bench/cards/steps.py): moving the
#     highlight and following a button.  Target: at most 60 and 467 bytes
#     (the highlight sets two attributes, each one SGR sequence of about 20
#     bytes in the 256-colour palette that a 256-colour type is drawn in).
# usage: run.sh [BIN_DIR]   (the libraries sit in its parent)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../build/bin}" && pwd) || { echo "no build at ${1:-build/bin}" >&2; exit 1; }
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
status=0
[ "$cell_bytes" -le 40 ] || { echo "a one-cell change sent more than 40 bytes"; status=1; }

echo
text=/usr/share/common-licenses/GPL-3
printf 'bytes per page forward through %s\n' "$text"
printf '%-18s %12s %12s %14s\n' "terminal type" "qxview PgDn" "less Space" "qxview / less"
while read -r term qxview less; do
  printf '%-18s %12s %12s %14s\n' "$term" "$qxview" "$less" "$(ratio "$qxview" "$less")"
  if [ "$qxview" -gt "$less" ]; then
    echo "a page forward sent more than less's on $term"
    status=1
  fi
done < <(python3 "$here/pages.py" "$bin" "$text" xterm-256color tmux-256color)

echo
steps=$(python3 "$here/../cards/steps.py" "$bin")
echo "$steps"
highlight=$(awk '/^highlight to the next button/ {print $(NF-1)}' <<<"$steps")
follow=$(awk '/^follow it/ {print $(NF-1)}' <<<"$steps")
[ "$highlight" -le 60 ] || { echo "moving the highlight sent more than 60 bytes"; status=1; }
[ "$follow" -le 467 ] || { echo "following a button sent more than 467 bytes"; status=1; }
exit $status
