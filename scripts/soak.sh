#!/usr/bin/env bash
# Runs the soak test for a simulated week (or VELUMAT_SOAK_HOURS hours) with a fresh seed
# (or VELUMAT_SOAK_SEED), printed first; a failure prints the seed that repeats it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default --target tst_soak
seed="${VELUMAT_SOAK_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "soak seed ${seed} (VELUMAT_SOAK_SEED=${seed} repeats the run)"
VELUMAT_SOAK_SEED="${seed}" VELUMAT_SOAK_HOURS="${VELUMAT_SOAK_HOURS:-168}" \
    QT_QPA_PLATFORM=offscreen build/default/tests/tst_soak
