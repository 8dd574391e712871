#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the benchmarks are
# built (and run once, briefly, to show they work). Then builds the suite again
# in build-asan/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with the fuzz targets, and runs it and the fuzz targets' seed corpus: any
# sanitizer report fails. Last, builds the tests of the threaded code (the batch
# worker, the soil search) in build-tsan/ with ThreadSanitizer and runs them;
# a reported race fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
# The tests on a screen of their own (Xvfb, a window manager, xdotool) share a
# few slots, so a loaded machine still gives each one's windows time to settle.
# A test that fails is run once more: a few of those desktop tests still fail
# now and then under the full parallel load (a window manager placing or
# iconifying late); a fault that is there fails both times.
desktops=(--resource-spec-file "$PWD/tests/desktops.json" --repeat until-pass:2)
ctest --test-dir build --output-on-failure --timeout 120 -j"$(nproc)" "${desktops[@]}"
build/bench/model_bench --benchmark_min_time=0.05 >/dev/null

CC=clang-14 CXX=clang++-14 bash scripts/build.sh build-asan -DVARDO_SANITIZE=ON -DVARDO_FUZZ=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j"$(nproc)" "${desktops[@]}"

threaded="batch_tests soilsearch_tests findsoil_tests"
CC=clang-14 CXX=clang++-14 BUILD_TARGETS="$threaded" bash scripts/build.sh build-tsan -DVARDO_SANITIZE_THREAD=ON
for t in $threaded; do
  TSAN_OPTIONS=halt_on_error=1 "build-tsan/tests/bin/$t" --gtest_brief=1
done
