#!/usr/bin/env bash
# qxbld against makedepend, a no-op `make -q` and reading every file once.
#
# The project: N C sources, each including its own header and the headers of
# the next six sources, one EXE over all of them, everything up to date.
# qxbld /HD runs its whole analysis (every source and header read, every
# stamp taken, qxbldg.ht written) and finds nothing to do.
#
# usage: bench/make/run.sh [BIN_DIR]   (default build/bin of the work tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${1:-$root/build/bin}
qxbld=$bin/qxbld
# shellcheck source=../median_time.sh
. "$root/bench/median_time.sh"

[ -x "$qxbld" ] || { echo "no qxbld in $bin (build it first)" >&2; exit 1; }
have_makedepend=yes
command -v makedepend >/dev/null || {
  have_makedepend=no
  echo "makedepend not found (Debian package xutils-dev): its columns are skipped" >&2
}

work=$(mktemp -d /tmp/qxbench.XXXXXX)
trap 'rm -rf "$work"' EXIT

run_qxbld() { (cd "$1" && "$qxbld" /HD >/dev/null); }
# run_makedepend DIR FILE: the dependencies of every source into FILE.
# makedepend holds at most 2048 files (sources and headers) a call, so the
# sources go in batches of 500.
run_makedepend() {
  (cd "$1" && : >"$2" && printf '%s\n' SRC*.C |
    xargs -n 500 makedepend -a -f "$2" -p OBJ/ -o .OBJ -- -I. -- 2>/dev/null)
}
run_make_q() { (cd "$1" && make -q -f Makefile PROG.EXE); }
run_cat() { (cd "$1" && cat SRC*.C SRC*.H >/dev/null); }

# make_tree DIR N: the sources, headers, objects, EXE and QXBLDIN.
make_tree() {
  local dir=$1 n=$2
  mkdir -p "$dir/OBJ"
  awk -v n="$n" -v dir="$dir" 'BEGIN {
    for (i = 0; i < n; i++) {
      src = sprintf("%s/SRC%05d.C", dir, i)
      printf "#include \"SRC%05d.H\"\n", i > src
      for (j = 1; j <= 6; j++) printf "#include \"SRC%05d.H\"\n", (i + j) % n > src
      printf "int f%d(void) { return %d; }\n", i, i > src
      close(src)
      hdr = sprintf("%s/SRC%05d.H", dir, i)
      printf "int f%d(void);\n", i > hdr
      close(hdr)
    }
    q = dir "/QXBLDIN"
    printf "PROG.EXE" > q
    for (i = 0; i < n; i++) printf "\n SRC%05d.C", i > q
    printf " ;\n" > q
  }'
  : >"$dir/qxlibsin"
  (cd "$dir" && for f in SRC*.C; do : >"OBJ/${f%.C}.OBJ"; done)
  touch -d '-2 hours' "$dir"/SRC*.C "$dir"/SRC*.H
  touch -d '-1 hours' "$dir"/OBJ/*.OBJ
  : >"$dir/PROG.EXE"
  if [ $have_makedepend = yes ]; then
    # The Makefile that make -q checks: the link, the compile pattern, and
    # the dependencies makedepend writes.
    {
      printf 'PROG.EXE:'
      (cd "$dir" && for f in SRC*.C; do printf ' OBJ/%s.OBJ' "${f%.C}"; done)
      printf '\n\ttouch $@\nOBJ/%%.OBJ: %%.C\n\ttouch $@\ninclude deps.mk\n'
    } >"$dir/Makefile"
    run_makedepend "$dir" deps.mk
  fi
}


printf '%-7s %12s %12s %12s %12s %10s %10s %10s\n' N "qxbld ms" "makedep ms" "make -q ms" "cat ms" \
  "/makedep" "/make -q" "/cat"
declare -A qx
for n in 1000 10000; do
  dir=$work/n$n
  make_tree "$dir" "$n"
  runs=$([ "$n" -le 1000 ] && echo 7 || echo 3)
  # The tree must really be up to date for the comparison to be fair.
  (cd "$dir" && "$qxbld" /HD | grep -q "Nothing to Compile/Lib/Link") ||
    { echo "qxbld finds work to do in the N=$n tree" >&2; exit 1; }
  q=$(median_ms "$runs" run_qxbld "$dir")
  c=$(median_ms "$runs" run_cat "$dir")
  if [ $have_makedepend = yes ]; then
    run_make_q "$dir" || { echo "make -q finds work to do in the N=$n tree" >&2; exit 1; }
    md=$(median_ms "$runs" run_makedepend "$dir" deps.tmp)
    mq=$(median_ms "$runs" run_make_q "$dir")
  else
    md=0 mq=0
  fi
  qx[$n]=$q
  printf '%-7s %12s %12s %12s %12s %10s %10s %10s\n' "$n" "$q" "$md" "$mq" "$c" \
    "$(ratio "$q" "$md")" "$(ratio "$q" "$mq")" "$(ratio "$q" "$c")"
  rm -rf "$dir"
done
echo "qxbld growth N=10000 / N=1000: $(ratio "${qx[10000]}" "${qx[1000]}") (target at most 12)"
echo "targets at N=10000: /makedep and /make -q below 1, /cat at most 3"
