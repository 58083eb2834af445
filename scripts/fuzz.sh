#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, ASan and UBSan) into build-fuzz/ and runs each for
# FUZZ_SECONDS seconds (default 30) on a temporary copy of its seed corpus, so the tree is left
# as it is. Crash, leak, timeout and out-of-memory inputs are written to
# build-fuzz/artifacts/<target>/; any of them fails the run, naming the target and the file.
#
#   bash scripts/fuzz.sh [TARGET...]     targets: configuration drawing model_data images job_decoder document job_preview inflate
#
# FUZZ_BUILD=0 skips setup and build (for several runs at once on one build); FUZZ_WORKERS runs
# that many fuzzing processes per target (default 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-30}"
workers="${FUZZ_WORKERS:-1}"
all_targets=(configuration drawing model_data images job_decoder document job_preview inflate)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

if [ "${FUZZ_BUILD:-1}" != 0 ]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRV8_WERROR=ON \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTRV8_FUZZ=ON
  cmake --build "$build" -j "${JOBS:-4}" --target "${targets[@]/#/fuzz_}"
fi

# A finding is a file libFuzzer wrote for a failure; slow units alone are not failures.
findings_in() {
  find "$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort
}

failed=0
for target in "${targets[@]}"; do
  program="$build/bin/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz: $target: no program $program" >&2; failed=1; continue; }
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  mkdir -p "$artifacts" "$(dirname "$log")"
  work="$(mktemp -d)"
  cp -r "$root/fuzz/corpus/$target" "$work/corpus"
  # New inputs go to the first folder only; the saved regressions are read as seeds too.
  inputs=("$work/corpus")
  [ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "$root/fuzz/dictionaries/$target.dict" ] && options+=(-dict="$root/fuzz/dictionaries/$target.dict")
  [ "$workers" -gt 1 ] && options+=(-fork="$workers" -ignore_crashes=0)
  echo "fuzz: $target: ${seconds} s, log $log"
  before="$(findings_in "$artifacts")"
  status=0
  # A small stack, as the replay runners use: unbounded recursion shows in small inputs.
  (ulimit -s 512 && cd "$work" && "$program" "${options[@]}" "${inputs[@]}") </dev/null >"$log" 2>&1 || status=$?
  rm -rf "$work"
  new_findings="$(comm -13 <(echo "$before") <(findings_in "$artifacts") | sed '/^$/d')"
  # The closing status line (fork mode has no DONE line, only its last progress line) and the totals.
  { grep -E '^#[0-9]+([[:space:]]+DONE|: cov:)' "$log" | tail -n 1
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log"; } | sed "s/^/fuzz: $target: /" || true
  if [ "$status" -ne 0 ] || [ -n "$new_findings" ]; then
    failed=1
    echo "fuzz: $target: FAILED (exit $status); see $log" >&2
    while read -r artifact; do
      [ -n "$artifact" ] && echo "fuzz: $target: finding: $artifact" >&2
    done <<<"$new_findings"
    grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY:' "$log" | sed "s/^/fuzz: $target: /" >&2 || true
  fi
done
exit $failed
