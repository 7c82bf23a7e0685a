#!/usr/bin/env bash
# qxbld beside the tools people use instead, on up-to-date trees of N sources
# (each including its own header and the headers of the next six, one EXE over
# all of them), every command run once a round in a shuffled order:
#
#   qxbld /HD   its whole analysis: every source and header read, every stamp
#               taken, qxbldg.ht written, and nothing found to do
#   ninja -n    on an equivalent build.ninja with depfiles, its deps log
#               primed by one build (Debian package ninja-build)
#   makedepend  in its fastest form: -f- to the null device, as many sources
#               a call as it accepts (Debian package xutils-dev)
#   make -q     GNU make on the Makefile whose dependencies makedepend wrote,
#               with -r: its built-in rules would have it search every header
#               for a way to make it, which is not the question asked
#   floor       bench/make/floor.c: the directory listed once, every source
#               and header opened, read and closed, every object's status
#               taken, on one thread
#
# It prints the median of each, qxbld's ratio to each, qxbld's peak memory and
# its growth from the smallest N to the largest.
#
# usage: bench/make/run.sh [BIN_DIR [N...]]   (default build/bin, N = 10000 100000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd) || { echo "no build at ${1:-build/bin}" >&2; exit 1; }
shift $(($# > 0 ? 1 : 0))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
qxbld=$bin/qxbld
# shellcheck source=../median_time.sh
. "$root/bench/median_time.sh"

[ -x "$qxbld" ] || { echo "no qxbld in $bin (build it first)" >&2; exit 1; }
for tool in cc shuf; do
  command -v $tool >/dev/null || { echo "$tool not found" >&2; exit 1; }
done
# A peer that is not installed has its columns skipped.
commands=(qxbld floor)
if command -v ninja >/dev/null; then commands+=(ninja); else echo "ninja not found (ninja-build): skipped" >&2; fi
if command -v makedepend >/dev/null && command -v make >/dev/null; then
  commands+=(makedepend make_q)
else
  echo "makedepend or make not found (xutils-dev, make): skipped" >&2
fi
have() { [[ " ${commands[*]} " == *" $1 "* ]]; }

work=$(mktemp -d /tmp/qxbench.XXXXXX)
trap 'rm -rf "$work"' EXIT
floor=$work/floor
cc -O2 -o "$floor" "$here/floor.c"

# make_tree DIR N: sources, headers, objects (older than the sources' stamps
# would need), the EXE, QXBLDIN, and each object's depfile for ninja.
make_tree() {
  local dir=$1 n=$2
  mkdir -p "$dir/OBJ"
  awk -v n="$n" -v dir="$dir" 'BEGIN {
    for (i = 0; i < n; i++) {
      src = sprintf("%s/SRC%05d.C", dir, i)
      dep = sprintf("%s/OBJ/SRC%05d.OBJ.d", dir, i)
      printf "OBJ/SRC%05d.OBJ: SRC%05d.C", i, i > dep
      for (j = 0; j <= 6; j++) {
        printf "#include \"SRC%05d.H\"\n", (i + j) % n > src
        printf " SRC%05d.H", (i + j) % n > dep
      }
      printf "int f%d(void) { return %d; }\n", i, i > src
      printf "\n" > dep
      close(src)
      close(dep)
      hdr = sprintf("%s/SRC%05d.H", dir, i)
      printf "int f%d(void);\n", i > hdr
      close(hdr)
      obj = sprintf("%s/OBJ/SRC%05d.OBJ", dir, i)
      printf "" > obj
      close(obj)
    }
    q = dir "/QXBLDIN"
    printf "PROG.EXE" > q
    for (i = 0; i < n; i++) printf "\n SRC%05d.C", i > q
    printf " ;\n" > q
  }'
  : >"$dir/qxlibsin"
  find "$dir" -maxdepth 1 -name 'SRC*' -exec touch -d '-2 hours' {} +
  find "$dir/OBJ" -name '*.OBJ' -exec touch -d '-1 hours' {} +
  : >"$dir/PROG.EXE"
}

# prime_ninja DIR N: build.ninja, and one build that fills the deps log from
# the depfiles (its compile step does nothing, its link touches the EXE).
prime_ninja() {
  local dir=$1 n=$2
  awk -v n="$n" 'BEGIN {
    print "rule cc\n  command = :\n  depfile = $out.d\n  deps = gcc\nrule link\n  command = touch $out"
    for (i = 0; i < n; i++) printf "build OBJ/SRC%05d.OBJ: cc SRC%05d.C\n", i, i
    printf "build PROG.EXE: link"
    for (i = 0; i < n; i++) printf " OBJ/SRC%05d.OBJ", i
    print "\ndefault PROG.EXE"
  }' >"$dir/build.ninja"
  (cd "$dir" && ninja -j "$(nproc)" >/dev/null)
}

# makedepend_batch DIR: the most sources one makedepend call accepts (it
# holds 2048 files, sources and headers, a call).
makedepend_batch() {
  local dir=$1 batch
  for ((batch = 1020; batch > 20; batch -= 20)); do
    if (cd "$dir" && printf '%s\n' SRC*.C | head -n $batch |
        xargs makedepend -f- -p OBJ/ -o .OBJ -- -I. -- 2>&1 >/dev/null | grep -q .); then
      continue
    fi
    echo $batch
    return
  done
  echo 20
}

# write_makefile DIR BATCH: the Makefile make -q checks: the link, the
# compile pattern, and the dependencies makedepend writes.
write_makefile() {
  local dir=$1 batch=$2
  {
    printf 'PROG.EXE:'
    (cd "$dir" && printf ' OBJ/%s.OBJ' $(printf '%s\n' SRC*.C | sed 's/\.C$//'))
    printf '\n\ttouch $@\nOBJ/%%.OBJ: %%.C\n\ttouch $@\ninclude deps.mk\n'
  } >"$dir/Makefile"
  (cd "$dir" && : >deps.mk && printf '%s\n' SRC*.C |
    xargs -n "$batch" makedepend -a -f deps.mk -p OBJ/ -o .OBJ -- -I. -- 2>/dev/null)
}

run_qxbld() { (cd "$dir" && "$qxbld" /HD >/dev/null); }
run_ninja() { (cd "$dir" && ninja -n >/dev/null); }
run_makedepend() {
  (cd "$dir" && printf '%s\n' SRC*.C | xargs -n "$batch" makedepend -f- -p OBJ/ -o .OBJ -- -I. -- >/dev/null 2>&1)
}
run_make_q() { (cd "$dir" && make -q -r -f Makefile PROG.EXE); }
run_floor() { (cd "$dir" && "$floor" >/dev/null); }

# median MS...: the middle one.
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {printf "%.1f", a[int((NR + 1) / 2)]}'; }

# peak_mb command...: the command's peak resident memory in MB ("-" without
# /usr/bin/time).
peak_mb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'
  else
    echo -
  fi
}

# ratio_or_skip A B: A / B, or "-" when B was skipped.
ratio_or_skip() { if [ "$2" = - ]; then echo -; else ratio "$1" "$2"; fi; }
printf '%-7s %9s %9s %11s %9s %9s   %7s %9s %7s   %9s\n' N "qxbld" "ninja -n" "makedepend" "make -q" floor \
  "/ninja" "/makedep" "/floor" "qxbld MB"
declare -A qx
for n in "${sizes[@]}"; do
  dir=$work/n$n
  make_tree "$dir" "$n"
  if have ninja; then prime_ninja "$dir" "$n"; fi
  if have makedepend; then
    batch=$(makedepend_batch "$dir")
    write_makefile "$dir" "$batch"
  fi
  # Every tool must find the tree up to date for the comparison to be fair.
  (cd "$dir" && "$qxbld" /HD | grep -q "Nothing to Compile/Lib/Link") ||
    { echo "qxbld finds work to do in the N=$n tree" >&2; exit 1; }
  if have ninja; then
    (cd "$dir" && ninja -n | grep -q "no work to do") || { echo "ninja finds work to do at N=$n" >&2; exit 1; }
  fi
  if have make_q; then run_make_q || { echo "make -q finds work to do at N=$n" >&2; exit 1; }; fi
  rounds=$([ "$n" -le 10000 ] && echo 11 || echo 5)
  batch=${batch:-}
  declare -A times=()
  for name in "${commands[@]}"; do "run_$name"; done  # the page cache filled
  for ((r = 0; r < rounds; r++)); do
    for name in $(printf '%s\n' "${commands[@]}" | shuf); do
      start=$(date +%s%N)
      "run_$name"
      end=$(date +%s%N)
      times[$name]+="$(awk -v t=$((end - start)) 'BEGIN {printf "%.1f", t / 1e6}') "
    done
  done
  declare -A ms=([ninja]=- [makedepend]=- [make_q]=-)
  for name in "${commands[@]}"; do
    # shellcheck disable=SC2086
    ms[$name]=$(median ${times[$name]})
  done
  qx[$n]=${ms[qxbld]}
  mb=$(cd "$dir" && peak_mb "$qxbld" /HD)
  printf '%-7s %9s %9s %11s %9s %9s   %7s %9s %7s   %9s\n' "$n" "${ms[qxbld]}" "${ms[ninja]}" \
    "${ms[makedepend]}" "${ms[make_q]}" "${ms[floor]}" "$(ratio_or_skip "${ms[qxbld]}" "${ms[ninja]}")" \
    "$(ratio_or_skip "${ms[qxbld]}" "${ms[makedepend]}")" "$(ratio "${ms[qxbld]}" "${ms[floor]}")" "$mb"
  echo "        ($rounds rounds${batch:+; makedepend $batch sources a call})"
  rm -rf "$dir"
done
if [ ${#sizes[@]} -gt 1 ]; then
  small=${sizes[0]} large=${sizes[${#sizes[@]} - 1]}
  echo "qxbld growth N=$large / N=$small: $(ratio "${qx[$large]}" "${qx[$small]}")" \
    "for $((large / small))x the files (target: at most $((large / small + large / small / 10))x)"
fi
echo "targets: /ninja at most 1.0, /makedep at most 0.6, /floor at most 1.2; qxbld MB at N=100000 under 200"
