#!/usr/bin/env bash
# Configures and builds Glimmerdust (GTK backend, tests, benchmarks) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGLIMMERDUST_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
