#!/usr/bin/env bash
# Installs what is needed, builds and runs every test (offscreen, on virtual time).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
