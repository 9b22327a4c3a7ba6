#!/usr/bin/env bash
# Builds the web client into dist/, then the shell (which embeds dist/) into build/.
# The web build (type-check and bundle) runs only when its inputs changed: a
# stamp in build/ holds a digest over every file of web/ (sources, configuration,
# public files) and the root package.json and package-lock.json. The asset
# embedding rewrites nothing whose bytes are unchanged, so an unchanged tree
# builds in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

web_inputs_digest() {
  {
    find web -name node_modules -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    sha256sum package.json package-lock.json
  } | sha256sum | cut -d' ' -f1
}

stamp=build/web-inputs.sha256
digest=$(web_inputs_digest)
if [[ -f dist/index.html && -f "$stamp" && "$(cat "$stamp")" == "$digest" ]]; then
  echo "build: web client unchanged, dist/ kept"
else
  npm run build -w web
  mkdir -p build
  echo "$digest" >"$stamp"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_EXTRA:-} >/dev/null
cmake --build build -j"$(nproc)"
