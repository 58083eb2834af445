#!/usr/bin/env bash
# Builds, then plots the built-in sample drawing for the built-in default model: the job goes
# to demo.prn and its preview to demo.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
"$root/build/bin/trv8plot" plot -o "$root/demo.prn" --preview "$root/demo.png"
