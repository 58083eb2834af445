#!/usr/bin/env bash
# Vector drawings through trv8plot and through GNU plotutils' `plot -T hpgl` (from a metafile
# of the same segments made by `graph -T meta`), on this machine: wall time, peak memory; and
# trv8plot's time for an empty drawing (start-up, module loading, definition building), and the
# sha256 of its jobs, which a change to the reading or the vector path must leave as they are.
#   bench/vectors_vs_plot.sh [BUILD_DIR] [WORK_DIR]
# Environment: SEGMENTS (default 200000) segments in one polyline; POLYLINES (default 1000000)
# one-segment polylines; TIMEOUT seconds a run may take (default 600).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-$(mktemp -d)}"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
segments="${SEGMENTS:-200000}" polylines="${POLYLINES:-1000000}" limit="${TIMEOUT:-600}"
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work" "$segments" "$polylines" <<'PY'
import sys
work, segments, polylines = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
# A zigzag across the window, so that every segment is a new pen move.
def point(i): return (100 + (i * 37) % 13000, 100 + (i * 91) % 19000)
with open(f"{work}/segments.json", "w") as f:
    f.write('{"primitives": [{"type": "polyline", "points": [')
    f.write(",".join("[%d, %d]" % point(i) for i in range(segments + 1)))
    f.write("]}]}\n")
with open(f"{work}/segments.txt", "w") as f:
    f.write("\n".join("%d %d" % point(i) for i in range(segments + 1)) + "\n")
with open(f"{work}/polylines.json", "w") as f:
    f.write('{"primitives": [')
    f.write(",".join('{"type": "polyline", "points": [[%d, %d], [%d, %d]]}' % (point(i) + point(i + 1))
                     for i in range(polylines)))
    f.write("]}\n")
with open(f"{work}/empty.json", "w") as f:
    f.write('{"primitives": []}\n')
PY
graph -T meta -x 0 13795 -y 0 19630 <"$work/segments.txt" >"$work/segments.meta"

measure() {
  /usr/bin/time -f "%e %M" -o "$work/time.txt" timeout "$limit" "$@" >/dev/null 2>"$work/stderr.txt" \
    && awk '{printf "%8.3f s %8.1f MiB", $1, $2 / 1024}' "$work/time.txt" || echo "failed or over ${limit} s"
}
echo "trv8plot, one polyline of $segments segments:     $(cd "$work" && measure "$build/bin/trv8plot" plot --drawing segments.json -o segments.prn)"
# plot writes to standard output; the file destination also waits for the job to reach the disk.
echo "trv8plot, the same to standard output:          $(cd "$work" && measure "$build/bin/trv8plot" plot --drawing segments.json -o -)"
echo "plot -T hpgl, the same segments from a metafile: $(measure plot -T hpgl "$work/segments.meta")"
echo "trv8plot, $polylines one-segment polylines:   $(cd "$work" && measure "$build/bin/trv8plot" plot --drawing polylines.json -o polylines.prn)"
echo "trv8plot, an empty drawing:                      $(cd "$work" && measure "$build/bin/trv8plot" plot --drawing empty.json -o empty.prn)"
for job in segments polylines empty; do
  [ -f "$work/$job.prn" ] && echo "$(sha256sum "$work/$job.prn" | cut -c1-64) $job $(stat -c %s "$work/$job.prn")"
done
