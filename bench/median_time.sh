# Shared by the benchmark scripts: median wall time of a command over runs.
# usage: median_ms RUNS command [args...]   prints milliseconds with 1 decimal.
median_ms() {
  local runs=$1
  shift
  local times=()
  "$@" >/dev/null 2>&1  # warm-up
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f\n", a[int((NR+1)/2)]/1000}'
}

# ratio A B: A / B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f\n", (b > 0 ? a / b : 0)}'; }
