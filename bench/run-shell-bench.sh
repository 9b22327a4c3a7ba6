#!/usr/bin/env bash
# Runs the whole-app shell benchmarks under the test harness (display, D-Bus).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/harness.sh
harness_start >/dev/null
node bench/shell_bench.mjs
