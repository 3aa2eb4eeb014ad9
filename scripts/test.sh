#!/usr/bin/env bash
# Installs what is needed, builds and runs every test (offscreen, on virtual time).
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
scripts/deps.sh
configure_and_build default
ctest --preset default
