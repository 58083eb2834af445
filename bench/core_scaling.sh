#!/usr/bin/env bash
# The photo job on one core against several, runs taken in turn so that both see the machine in
# the same state: every wall time, the medians and their ratio, for each case.
#   bench/core_scaling.sh [BUILD_DIR] [WORK_DIR]
# Environment: CASES (default "png:6:8": format:quality:depth code, as bench/photo_vs_gs.sh),
# CORES (the cores of the many-core runs, default 0-7), ROUNDS (default 5); SIZE, MEDIA and SCALE
# as bench/photo_vs_gs.sh, which makes the photo and runs each job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-$(mktemp -d)}"; mkdir -p "$work"
cores="${CORES:-0-7}" rounds="${ROUNDS:-5}"

wall() {  # one run of a case on the cores given
  GS=0 CASES="$1" TASKSET="taskset -c $2" bash "$root/bench/photo_vs_gs.sh" "$build" "$work" | tail -1 | awk '{print $2}'
}
median() { printf "%s\n" "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg); many-core runs on cores $cores, $rounds rounds"
for c in ${CASES:-png:6:8}; do
  one=() many=()
  for _ in $(seq "$rounds"); do
    one+=("$(wall "$c" 0)")
    many+=("$(wall "$c" "$cores")")
  done
  m1=$(median "${one[@]}") mn=$(median "${many[@]}")
  printf "%-10s 1 core: %s | cores %s: %s | medians %s / %s = %sx\n" "$c" "${one[*]}" "$cores" "${many[*]}" "$m1" "$mn" \
    "$(awk -v a="$m1" -v b="$mn" 'BEGIN {printf "%.2f", a / b}')"
done
