#!/usr/bin/env bash
# Installs what is missing, builds the application (not the tests), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGETS=VARDOwin bash scripts/build.sh build
exec build/bin/VARDOwin "$@"
