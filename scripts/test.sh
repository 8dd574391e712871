#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the benchmarks are
# built (and run once, briefly, to show they work). Then builds the suite again
# in build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with the fuzz targets, and runs it and the fuzz targets' seed corpus: any
# sanitizer report fails. Last, builds the tests of the threaded code (the batch
# worker, the soil search) in build-tsan/ with ThreadSanitizer and runs them;
# a reported race fails. Every build treats a warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DVARDO_WERROR=ON
export QT_QPA_PLATFORM=offscreen
# A desktop test that cannot have its screen (Xvfb, openbox, xdotool) fails here
# rather than skipping: setup.sh installed them.
export VARDO_REQUIRE_DESKTOP=1
# The tests on a screen of their own (label "desktop") share a few slots, so a
# loaded machine still gives each one's windows time to settle. Only they may
# run a second time, and each that did is named (scripts/ctest_once.sh).
desktops=(--resource-spec-file "$PWD/tests/desktops.json")
bash scripts/ctest_once.sh build --output-on-failure --timeout 120 -j"$(nproc)" "${desktops[@]}"
build/bench/model_bench --benchmark_min_time=0.05 >/dev/null

# No second run under the sanitizers: a report that comes only now and then is a report.
CC=clang-14 CXX=clang++-14 bash scripts/build.sh build-asan -DVARDO_WERROR=ON -DVARDO_SANITIZE=ON -DVARDO_FUZZ=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j"$(nproc)" "${desktops[@]}"

threaded="batch_tests soilsearch_tests findsoil_tests"
CC=clang-14 CXX=clang++-14 BUILD_TARGETS="$threaded" bash scripts/build.sh build-tsan -DVARDO_WERROR=ON -DVARDO_SANITIZE_THREAD=ON
for t in $threaded; do
  TSAN_OPTIONS=halt_on_error=1 "build-tsan/tests/bin/$t" --gtest_brief=1
done
