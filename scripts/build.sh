#!/usr/bin/env bash
# Builds the web client into dist/, then the shell (which embeds dist/) into build/.
# ZO_FLAVOUR=release builds against the maker's hosts (config/acl/flavours/release.json):
# the web client gets the flavour's origins and the shell its policy and permission tables.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${ZO_FLAVOUR:-development}"
eval "$(node web/scripts/flavour_env.mjs "config/acl/flavours/$flavour.json")"
npm run build -w web
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DZO_FLAVOUR="$flavour" ${CMAKE_EXTRA:-} >/dev/null
cmake --build build -j"$(nproc)"
