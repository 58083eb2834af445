#!/usr/bin/env bash
# sha256 of photo jobs in every raster mode and both image paths (quality 4 matches a palette,
# quality 6 sends colours), from PNG and JPEG, and of the sample drawing's job: run before and
# after a change to the raster path, the lists must be the same.
#   bench/job_hashes.sh [BUILD_DIR] [WORK_DIR]      (SIZE=WIDTHxHEIGHT, default 2400x3100)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-$(mktemp -d)}"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
size="${SIZE:-2400x3100}"
width="${size%x*}" height="${size#*x}"
for format in png jpeg; do
  [ -f "$work/photo.$format" ] || "$build/bin/make_photo" "$format" "$width" "$height" "$work/photo.$format"
  # The photo twice: at its own size, and scaled up and overlapping the first, which puts rows
  # of both on every band.
  cat >"$work/drawing_$format.json" <<JSON
{"primitives": [{"type": "shared_image", "file": "photo.$format", "position": [100, $((height + 99))]},
                {"type": "shared_image", "file": "photo.$format", "position": [900, 12000], "size": [$((width * 2)), $((height * 3 / 2))]}]}
JSON
done
cd "$work"
"$build/bin/trv8plot" plot -o demo.prn >/dev/null && echo "$(sha256sum demo.prn | cut -c1-64) demo"
for format in png jpeg; do
  for quality in 4 6; do
    for depth in 8 3; do
      for color in 4 1; do
        name="$format-q$quality-d$depth-c$color"
        echo "{\"res_color_mem\": {\"quality_color\": $quality, \"depth_code\": $depth, \"color_code\": $color}}" >"$name.json"
        "$build/bin/trv8plot" plot --config "$name.json" --drawing "drawing_$format.json" -o "$name.prn" >/dev/null
        echo "$(sha256sum "$name.prn" | cut -c1-64) $name $(stat -c %s "$name.prn")"
        rm -f "$name.prn"
      done
    done
  done
done
