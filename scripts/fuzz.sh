#!/usr/bin/env bash
# Runs the fuzz targets for a chosen number of seconds each:
#   bash scripts/fuzz.sh 60                   every target, one minute each
#   bash scripts/fuzz.sh 600 batch inputset   two targets, ten minutes each
# It builds build-asan/ first (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets). Each target starts from its
# seed corpus in tests/fuzz/corpus/<target>/; the inputs it finds go to
# build-asan/fuzz/<target>/, its log to build-asan/fuzz/<target>.log, and a
# crash, a failed check or a sanitizer report is saved as
# build-asan/fuzz/<target>-crash-* (replay one with build-asan/tests/bin/fuzz_<target> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 bash scripts/build.sh build-asan -DVARDO_SANITIZE=ON -DVARDO_FUZZ=ON
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for t in "${targets[@]}"; do
  work="build-asan/fuzz/$t"
  mkdir -p "$work"
  echo "== fuzz_$t for ${seconds}s"
  if ! "build-asan/tests/bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work-" \
      "$work" "tests/fuzz/corpus/$t" 2>"$work.log"; then
    failed+=("$t")
  fi
  grep -E "^stat::(number_of_executed_units|new_units_added)" "$work.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (see build-asan/fuzz/<target>.log and <target>-crash-*)" >&2
  exit 1
fi
echo "No failure."
