#!/usr/bin/env bash
# Installs what is needed, builds Velumat for release in build/release and makes the
# Debian package there. Build messages go to stderr; stdout gets only the package's path,
# so `deb=$(scripts/package.sh)` works. Install it with: sudo apt-get install ./velumat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELUMAT_BUILD_TESTS=OFF -DVELUMAT_BUILD_BENCH=OFF
cmake --build "$build"
rm -f "$build"/velumat_*.deb
(cd "$build" && cpack -G DEB)

debs=("$PWD/$build"/velumat_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no package" >&2; exit 1; }
echo "${debs[0]}" >&3
