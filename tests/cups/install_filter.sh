#!/usr/bin/env bash
# Installs the build into a scratch prefix: the filter, the PPDs and the drawing type land
# under it (nothing in the system's CUPS folders), and the installed filter, run with an
# installed PPD from elsewhere, finds its host library and driver module and writes a job.
set -euo pipefail
build=$1
cmake=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/lib/cups/filter/trv8-cups"
test -f "$prefix/share/cups/mime/trv8.types"
test "$(ls "$prefix"/share/ppd/trv8/*.ppd | wc -l)" -eq 15
mv "$prefix" "$prefix.moved"
prefix=$prefix.moved
trap 'rm -rf "$prefix" "$work"' EXIT
cd "$work"
echo '{"primitives": [{"type": "polyline", "points": [[10, 10], [900, 700]]}]}' > drawing.json
PPD="$prefix/share/ppd/trv8/trv8_5000f.ppd" "$prefix/lib/cups/filter/trv8-cups" 1 user title 2 \
  "OutputBin=LongFold140 UserCode=Custom.42" drawing.json > job.prn 2> messages
grep -q '^PAGE: 1 1$' messages
grep -q '@PJL SET FOLDWIDTH=140' job.prn
grep -q '@PJL SET USERCODE="42"' job.prn
echo "installed filter plotted"
