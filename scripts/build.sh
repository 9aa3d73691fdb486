#!/usr/bin/env bash
# Configures and builds Glimmerdust (GTK backend, tests, benchmarks) into build/.
# With --sanitize, builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ instead (no benchmarks; optimised lightly, and
# with line tables only, all a sanitizer's report names, so that it builds and runs in
# reasonable time).
#
#   scripts/build.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
if [[ "${1:-}" == --sanitize ]]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DGLIMMERDUST_SANITIZE=ON \
    -DGLIMMERDUST_BENCHMARKS=OFF -DGLIMMERDUST_WERROR="$werror" >/dev/null
  cmake --build build-asan -j"$(nproc)"
  exit
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGLIMMERDUST_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
