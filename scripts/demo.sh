#!/usr/bin/env bash
# Builds, then plots the built-in sample drawing for the built-in default model.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
"$root/build/app/trv8plot" plot -o "$root/plot.prn"
