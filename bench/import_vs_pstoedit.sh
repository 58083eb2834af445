#!/usr/bin/env bash
# Runs bench_import (trv8plot and pstoedit on the same A0 CAD sheet, in the same run) and prints
# the figures and the throughput ratio.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$build/bin/bench_import" --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
t, p, d, b = runs["BM_Trv8plot"], runs["BM_Pstoedit"], runs["BM_DisplayListSize"], runs["BM_Trv8plot_Baseline"]
cores = json.load(open(sys.argv[1]))["context"]["num_cpus"]
for name, r in (("trv8plot", t), ("pstoedit -f hpgl", p)):
    print(f"{name:17s} {r['real_time'] / 1000:8.2f} s/page  {r['pages_per_s']:6.3f} pages/s  "
          f"{r['segments_per_s'] / 1e6:6.2f} M segments/s  {r['job_bytes'] / 1e6:7.1f} MB job  {r['peak_MiB']:7.1f} MiB peak")
print(f"display list      {d['display_list_MiB']:.1f} MiB; trv8plot's peak {t['peak_MiB']:.1f} MiB is "
      f"{t['peak_MiB'] / d['display_list_MiB']:.2f} x the list, {t['peak_MiB'] - b['peak_MiB']:+.1f} MiB from "
      f"its {b['peak_MiB']:.1f} MiB for a page of one line")
print(f"throughput ratio  {p['real_time'] / t['real_time']:.1f} x pstoedit  ({cores} cores)")
PY
