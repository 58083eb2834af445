#!/usr/bin/env bash
# Peak resident memory of trv8plot preview against sheet size and resolution: one page with a
# frame, a diagonal and a label, written to PNG. Usage: bench/preview_memory.sh [trv8plot]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
trv8plot="${1:-$root/build/bin/trv8plot}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-6s %5s %12s %14s\n' sheet dpi pixels "peak RSS MiB"
for sheet in "A4 11880 8400" "A2 23760 16800" "A0 47560 33640"; do
  read -r name length width <<<"$sheet"
  printf 'IN;PS%d,%d;SP1;PA0,0;PD%d,%d;PU;PA1000,1000;SI2,3;LBA sheet\003;EA%d,%d;PG;' \
    "$length" "$width" "$length" "$width" "$length" "$width" >"$work/$name.plt"
  for dpi in 150 300 600; do
    if /usr/bin/time -f '%M' -o "$work/rss" "$trv8plot" preview "$work/$name.plt" -o "$work/$name.png" --dpi "$dpi" \
      >"$work/out" 2>"$work/err"; then
      pixels=$(sed -E 's/.*: ([0-9]+) x ([0-9]+) pixels.*/\1 \2/' "$work/out" | awk '{print $1 * $2}')
      printf '%-6s %5d %12d %14.1f\n' "$name" "$dpi" "$pixels" "$(awk '{print $1 / 1024}' "$work/rss")"
    else
      printf '%-6s %5d %12s %14s  (%s)\n' "$name" "$dpi" - - "$(grep -o 'needs.*pixels;' "$work/err" | head -1)"
    fi
  done
done
