#!/usr/bin/env bash
# Saves pictures of the start-up windows, the input dialogs and the toolkit's
# bars into a folder (default: pictures/), for a person to look at; nothing is
# checked. Needs the tests built (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-pictures}")"
mkdir -p "$out"
for program in startup_tests mediadialogs_a_tests mediadialogs_b_tests toolkitframe_tests; do
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "build/tests/bin/$program" --pictures "$out"
done
echo "pictures in $out"
