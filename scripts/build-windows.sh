#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 into build-win/: the screen saver is
# build-win/shell/Glimmerdust.scr (a static 64-bit executable, icon and manifest included).
# With --tests, the test programs are built too, for ctest to run under Wine.
#
#   scripts/build-windows.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[[ "${1:-}" == --tests ]] && tests=ON
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DGLIMMERDUST_TESTS="$tests" -DGLIMMERDUST_BENCHMARKS=OFF -DGLIMMERDUST_WERROR="$werror" >/dev/null
cmake --build build-win -j"$(nproc)"
echo "Built build-win/shell/Glimmerdust.scr"
