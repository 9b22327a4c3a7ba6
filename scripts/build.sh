#!/usr/bin/env bash
# Builds the web client into dist/, then the shell (which embeds dist/) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
npm run build -w web
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA:-} >/dev/null
cmake --build build -j"$(nproc)"
