#!/usr/bin/env bash
# Runs the soak test for a simulated week (or VELUMAT_SOAK_HOURS hours) with a fresh seed
# (or VELUMAT_SOAK_SEED); a failure prints the seed that repeats it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default --target tst_soak
VELUMAT_SOAK_HOURS="${VELUMAT_SOAK_HOURS:-168}" QT_QPA_PLATFORM=offscreen \
    build/default/tests/tst_soak
