#!/usr/bin/env bash
# Runs the soak test for a simulated week (or VELUMAT_SOAK_HOURS hours) with a fresh seed
# (or VELUMAT_SOAK_SEED), printed first; a failure prints the seed that repeats it.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
scripts/deps.sh
configure_and_build default "" tst_soak
seed="${VELUMAT_SOAK_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "soak seed ${seed} (VELUMAT_SOAK_SEED=${seed} repeats the run)"
VELUMAT_SOAK_SEED="${seed}" VELUMAT_SOAK_HOURS="${VELUMAT_SOAK_HOURS:-168}" \
    QT_QPA_PLATFORM=offscreen build/default/tests/tst_soak
