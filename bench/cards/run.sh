#!/usr/bin/env bash
# Opening a card near the end of a 50 MB card file, headless, beside grep
# finding the same header line in that file.  Target: at most 1.5 x grep.
# Then a search from the first card for a word of the last card, beside
# showing that card directly.  Target: at most 2 x the direct showing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../../build/bin}" && pwd) || { echo "no build at ${1:-build/bin}" >&2; exit 1; }
. "$here/../median_time.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 50 MB of ordinary cards, each a header and a few rows with a button.
awk 'BEGIN {
  n = 0
  while (size < 50 * 1024 * 1024) {
    line = sprintf("#Card %d# HT 3 5 10 60 1 15\r\n  Text of card %d with a #*Card %d*# button.\r\n  Another row of text to give the card some body.\r\n", n, n, n + 1)
    printf "%s", line
    size += length(line)
    n++
  }
  printf "#Target# HT 3 5 10 60 1 15\r\n  The card near the end.\r\n"
  printf "#After# HT 3 5 10 60 1 15\r\n  One more card.\r\n"
}' > "$work/big.ht"

cd "$work"
# No keys: the card waits for the first key, which ends the run.
view() { QX_HEADLESS=1 QX_KEYS="" QX_SCREEN="$work/screen" "$bin/qxview" big.ht 1 >/dev/null 2>&1 || true; }
# qxview's number 1 names the documentation card; a redirect-free copy of the
# file whose target card carries that name is what the viewer opens.
sed -i 's/^#Target#/#QXBLD Documentation#/' big.ht
view
grep -q "The card near the end" screen || { echo "the viewer did not show the card"; exit 1; }

g=$(median_ms 5 grep -m1 '^#QXBLD Documentation#' big.ht)
v=$(median_ms 5 view)
printf '%-40s %10s ms\n' "grep finding the header" "$g" "qxview opening the card" "$v"
printf '%-40s %10s (target <= 1.50)\n' "qxview / grep" "$(ratio "$v" "$g")"

# The same cards between a first card and a last one holding a word found
# nowhere else; the last card is the one qxview's number 2 names.
{
  printf '#QXBLD Documentation# HT 3 5 10 60 1 15\r\n  The first card.\r\n'
  sed -e '/^#QXBLD Documentation#/d' -e '/^  The card near the end/d' -e '/^#After#/d' -e '/^  One more card/d' big.ht
  printf '#QXBLD Analysis# HT 3 5 10 60 1 15\r\n  The last card holds the word xylophone.\r\n'
} > search.ht
direct() { QX_HEADLESS=1 QX_KEYS="" QX_SCREEN="$work/screen" "$bin/qxview" search.ht 2 >/dev/null 2>&1 || true; }
found() {
  QX_HEADLESS=1 QX_KEYS="/ x y l o p h o n e Enter" QX_SCREEN="$work/screen" "$bin/qxview" search.ht 1 \
    >/dev/null 2>&1 || true
}
found
grep -q "holds the word xylophone" screen || { echo "the search did not land on the last card"; exit 1; }
d=$(median_ms 5 direct)
f=$(median_ms 5 found)
echo
printf '%-40s %10s ms\n' "qxview showing the last card" "$d" "qxview searching for its word" "$f"
printf '%-40s %10s (target <= 2.00)\n' "search / showing" "$(ratio "$f" "$d")"

# What each user step writes to the terminal, against the cells it changes.
echo
python3 "$here/steps.py" "$bin"
