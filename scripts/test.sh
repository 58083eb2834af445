#!/usr/bin/env bash
# Builds, then runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "${JOBS:-$(nproc)}"
