#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (benchmarks left out) and runs every test under them. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
jobs="${JOBS:-$(nproc)}"

# Every report is fatal and comes with a stack. AddressSanitizer also keeps each report in a file
# of its own, because a program a test runs (trv8plot) may be expected to fail and its exit code
# alone would hide a report. UndefinedBehaviorSanitizer writes to standard error only, so it
# ends the process with abort(), which AddressSanitizer reports into such a file as well.
# Leaks are checked at every exit; the suppressions name only third-party caches.
reports="$build/sanitizer-reports"
common="halt_on_error=1:exitcode=23:print_stacktrace=1:log_exe_name=1:log_path=$reports/report"
export ASAN_OPTIONS="$common:handle_abort=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="$common:abort_on_error=1"

bash "$root/scripts/setup.sh"
rm -rf "$reports"
mkdir -p "$reports"
# -O1 with line tables only: about half the compile time of -O2 -g, and stacks still name
# every function, file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRV8_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DTRV8_SANITIZE=ON -DTRV8_BENCHMARKS=OFF
status=0
cmake --build "$build" -j "$jobs" || status=$?
[ "$status" -ne 0 ] || ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?

if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "=== $report"
    cat "$report"
  done
  echo "sanitizer reports: $(ls "$reports" | wc -l) (in $reports)" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
