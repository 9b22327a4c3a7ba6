#!/usr/bin/env bash
# The three shell performance figures side by side, each taken against its own baseline in the
# same run (the machine may be shared, so ratios, not absolute times):
#   idle memory on home, app / chromium --app      (bench/main_road_baseline.mjs)
#   100 MiB raw body through the bridge, MB/s      (bench/shell_bench.mjs, beside the ipc: scheme)
#   256 MiB upload, multipart path / plain PUT     (npm run bench:upload -w web)
# Needs a build (bash scripts/build.sh) and a free port 3000. Usage: bash bench/run-perf-ratios.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
flock /tmp/zo-e2e.lock bash -c "source scripts/harness.sh; harness_start >/dev/null
  node bench/main_road_baseline.mjs >'$out/memory'
  STARTUP_RUNS=0 node bench/shell_bench.mjs >'$out/shell'"
npm run -s bench:upload -w web -- 3 >"$out/upload"
memory=$(grep -o '/ chromium [0-9.]*' "$out/memory" | head -1 | awk '{print $3}')
bridge=$(grep -o 'bridge (message handler) .*MB/s' "$out/shell" | grep -o '= [0-9]* MB/s' | tr -d '= ')
scheme=$(grep -o 'ipc: scheme .*MB/s' "$out/shell" | grep -o '= [0-9]* MB/s' | tr -d '= ')
upload=$(awk -F: '/ratio uploadFile \/ raw PUT/ {gsub(/ /, "", $2); print $2}' "$out/upload")
printf '%-44s %-10s %s\n' "figure" "now" "goal"
printf '%-44s %-10s %s\n' "idle on home, app / chromium --app" "$memory" "<= 0.70"
printf '%-44s %-10s %s\n' "100 MiB raw body through the bridge" "$bridge" "> 200 MB/s (ipc: scheme $scheme)"
printf '%-44s %-10s %s\n' "256 MiB upload, speed / plain PUT speed" \
  "$(awk -v r="$upload" 'BEGIN { if (r > 0) printf "%.2f", 1 / r }')" ">= 0.80 (uploadFile / PUT $upload)"
echo "(full output in $out)"
