#!/usr/bin/env bash
# The app's two memory figures in one run, each against its own baseline taken in the same run:
#   idle on home, app / chromium --app on the same built client   (bench/main_road_baseline.mjs)
#   after 5,000 messages in a channel / at the start               (bench/channel_memory_bench.mjs)
# Starts its own desktop session (scripts/harness.sh) and development server. The client reaches
# its server on :3000, so the command runs in a private network namespace of its own and never
# meets another server on that port:
#   bash bench/memory_figures.sh        (needs a build: bash scripts/build.sh)
# MEMORY_FIGURES_ROUNDS=N idles each app N times (default 1); MEMORY_FIGURES_MESSAGES=N (default 5000).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${ZO_IN_PRIVATE_NET:-} ]]; then
  exec unshare -n env ZO_IN_PRIVATE_NET=1 bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
out=$(mktemp -d)
source scripts/harness.sh
harness_start >/dev/null
node bench/main_road_baseline.mjs --rounds "${MEMORY_FIGURES_ROUNDS:-1}" | tee "$out/idle"
node bench/channel_memory_bench.mjs --messages "${MEMORY_FIGURES_MESSAGES:-5000}" | tee "$out/channel"
idle=$(grep -o '/ chromium [0-9.]*' "$out/idle" | head -1 | awk '{print $3}' || true)
private=$(grep -o "/ chromium's [0-9.]*" "$out/idle" | head -1 | awk '{print $3}' || true)
channel=$(grep -o 'messages / at start (Pss): [0-9.]*' "$out/channel" | awk '{print $NF}' || true)
anon=$(grep -o 'anonymous memory: [0-9.]*' "$out/channel" | awk '{print $NF}' || true)
echo
printf '%-48s %-8s %s\n' "figure" "now" "goal"
printf '%-48s %-8s %s\n' "idle on home, app / chromium --app (Pss)" "$idle" "<= 0.65 (private memory: $private)"
printf '%-48s %-8s %s\n' "after 5,000 messages / at start (Pss)" "$channel" "<= 1.2 (anonymous memory: $anon)"
echo "(full output in $out)"
