#!/usr/bin/env bash
# The three shell performance figures side by side, each taken against its own baseline in the
# same run (the machine may be shared, so ratios, not absolute times):
#   idle memory on home, app / chromium --app      (bench/main_road_baseline.mjs)
#   100 MiB raw body through the bridge, MB/s      (bench/shell_bench.mjs)
#   256 MiB upload, multipart path / plain PUT     (npm run bench:upload -w web)
# and beside them: the app's memory after 5,000 messages in a channel / at the start
# (bench/channel_memory_bench.mjs), and a small JSON command round trip / the minimal
# program's bare message handler (bench/shell_bench.mjs).
# Needs a build (bash scripts/build.sh) and a free port 3000. Usage: bash bench/run-perf-ratios.sh
# (PERF_RATIOS_OUT=DIR re-prints the figures of a run whose output was kept in DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${PERF_RATIOS_OUT:-$(mktemp -d)}
[[ -n ${PERF_RATIOS_OUT:-} ]] || flock /tmp/zo-e2e.lock bash -c "source scripts/harness.sh; harness_start >/dev/null
  node bench/main_road_baseline.mjs >'$out/memory'
  STARTUP_RUNS=0 node bench/shell_bench.mjs >'$out/shell'
  node bench/channel_memory_bench.mjs >'$out/channel'"
[[ -n ${PERF_RATIOS_OUT:-} ]] || npm run -s bench:upload -w web -- 3 >"$out/upload"
memory=$(grep -o '/ chromium [0-9.]*' "$out/memory" | head -1 | awk '{print $3}' || true)
private=$(grep -o "/ chromium's [0-9.]*" "$out/memory" | head -1 | awk '{print $3}' || true)
bridge=$(grep -o 'raw body through the bridge: .*MB/s' "$out/shell" | grep -o '[0-9]* MB/s' | tail -1 || true)
scheme=$(grep -o 'raw body to the ipc: scheme, same run: .*MB/s' "$out/shell" | grep -o '[0-9]* MB/s' | tail -1 || true)
channel=$(grep -o 'messages / at start (Pss): [0-9.]*' "$out/channel" | awk '{print $NF}' || true)
channel_anon=$(grep -o 'anonymous memory: [0-9.]*' "$out/channel" | awk '{print $NF}' || true)
roundtrip=$(grep -o 'handler / bare handler (median): [0-9.]*' "$out/shell" | awk '{print $NF}' || true)
upload=$(awk -F: '/ratio uploadFile \/ raw PUT/ {gsub(/ /, "", $2); print $2}' "$out/upload")
printf '%-44s %-10s %s\n' "figure" "now" "goal"
printf '%-44s %-10s %s\n' "idle on home, app / chromium --app (Pss)" "$memory" "<= 0.65 (private memory: $private)"
printf '%-44s %-10s %s\n' "100 MiB raw body through the bridge" "$bridge" "> 200 MB/s (the ipc: scheme in the same run: $scheme)"
printf '%-44s %-10s %s\n' "256 MiB upload, speed / plain PUT speed" \
  "$(awk -v r="$upload" 'BEGIN { if (r > 0) printf "%.2f", 1 / r }')" ">= 0.80"
printf '%-44s %-10s %s\n' "5,000 messages in a channel, after / start" "$channel" "<= 1.2 (anonymous memory: $channel_anon)"
printf '%-44s %-10s %s\n' "command round trip / bare message handler" "$roundtrip" "<= 1.1"
echo "(full output in $out)"
