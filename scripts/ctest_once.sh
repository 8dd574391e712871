#!/usr/bin/env bash
# Runs the tests of a build folder once: ctest_once.sh <folder> [ctest options].
# Only a test labelled "desktop" (real windows on a screen of its own, whose
# window manager a loaded machine can still hold up) that failed is run a second
# time, and is named here; any other failure fails at once.
set -euo pipefail
dir="$1"
shift
failed_log="$dir/Testing/Temporary/LastTestsFailed.log"
rm -f "$failed_log"  # names from an earlier run are not this run's
if ctest --test-dir "$dir" "$@"; then exit 0; fi

if [ ! -s "$failed_log" ]; then
  echo "ctest failed and named no failed test" >&2
  exit 1
fi
mapfile -t failed < <(cut -d: -f2- "$failed_log")
desktop_tests=$(ctest --test-dir "$dir" -N -L '^desktop$' | sed -n 's/^ *Test *#[0-9]*: //p')
outside=()
for t in "${failed[@]}"; do
  grep -qxF -- "$t" <<<"$desktop_tests" || outside+=("$t")
done
if [ ${#outside[@]} -gt 0 ]; then
  printf 'FAILED (no second run outside the desktop tests): %s\n' "${outside[@]}" >&2
  exit 1
fi
printf 'SECOND RUN of a failed desktop test: %s\n' "${failed[@]}"
ctest --test-dir "$dir" "$@" --rerun-failed
