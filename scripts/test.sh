#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the benchmarks are
# built (and run once, briefly, to show they work).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 120 -j"$(nproc)"
build/bench/model_bench --benchmark_min_time=0.05 >/dev/null
