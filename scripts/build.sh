#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info); jobs default to the core count.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRV8_WERROR=ON
cmake --build "$root/build" -j "${JOBS:-$(nproc)}"
