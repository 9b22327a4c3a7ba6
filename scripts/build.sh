#!/usr/bin/env bash
# Builds the web client into dist/, then the shell (which embeds dist/) into build/.
# ZO_FLAVOUR=release builds against the maker's hosts (config/acl/flavours/release.json):
# the web client gets the flavour's origins and the shell its policy and permission tables.
# The web build (type-check and bundle) runs only when its inputs changed: a
# stamp in build/ holds a digest over the flavour, every file of web/ (sources,
# configuration, public files), the flavour's hosts, the root package.json and
# package-lock.json and the fetched emoji font. The asset embedding rewrites nothing whose bytes are
# unchanged, so an unchanged tree builds in seconds.
# `scripts/build.sh web` or `scripts/build.sh shell` runs one stage (the shell's needs dist/):
# the tests start the browser suite, which needs only the web client, before the shell is compiled.
set -euo pipefail
stage="${1:-all}"
case "$stage" in all | web | shell) ;; *) echo "build: unknown stage \"$stage\" (all, web or shell)" >&2; exit 2 ;; esac
cd "$(dirname "$0")/.."
flavour="${ZO_FLAVOUR:-development}"
flavour_file="config/acl/flavours/$flavour.json"
eval "$(node web/scripts/flavour_env.mjs "$flavour_file")"

web_inputs_digest() {
  {
    echo "$flavour"
    find web -name node_modules -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    sha256sum package.json package-lock.json "$flavour_file"
    # The emoji font bootstrap.sh fetches goes into dist/ too.
    sha256sum .cache/fonts/NotoColorEmoji.ttf 2>/dev/null || echo "no emoji font"
  } | sha256sum | cut -d' ' -f1
}

if [[ $stage != shell ]]; then
  stamp=build/web-inputs.sha256
  digest=$(web_inputs_digest)
  if [[ -f dist/index.html && -f "$stamp" && "$(cat "$stamp")" == "$digest" ]]; then
    echo "build: web client unchanged, dist/ kept"
  else
    npm run build -w web
    mkdir -p build
    echo "$digest" >"$stamp"
  fi
fi
[[ $stage == web ]] && exit 0
[[ -f dist/index.html ]] || { echo "build: dist/ is missing: build the web client first (scripts/build.sh web)" >&2; exit 1; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DZO_FLAVOUR="$flavour" ${CMAKE_EXTRA:-} >/dev/null
cmake --build build -j"$(nproc)"
