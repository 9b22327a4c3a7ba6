#!/usr/bin/env bash
# Browser end-to-end tests: serves the built client (dist/) on :4173 and the test pages on :4174,
# runs Playwright with Debian's Chromium, stops both. Playwright's global set-up starts one
# development server (with its test control API) per worker, each on a free port
# (e2e/browser/dev_servers.ts); ZO_BROWSER_WORKERS sets how many workers run.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp -d /tmp/zentrova-e2e.XXXXXX)
pids=()
# Each service runs in a process group of its own, so stopping it stops its children too.
cleanup() { for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

(cd web && exec setsid ../node_modules/.bin/vite preview --port 4173 --strictPort) >"$log/preview.log" 2>&1 &
pids+=($!)
# The test pages (realtime, notifications, settings...): their own build, never part of dist/,
# made again only when web/ changed since the last one.
harness_digest=$(
  {
    find web -name node_modules -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
    sha256sum package-lock.json
  } | sha256sum | cut -d' ' -f1
)
harness_stamp=dist-harness/.inputs.sha256
if [[ -f "$harness_stamp" && "$(cat "$harness_stamp")" == "$harness_digest" ]]; then
  echo "run-browser: test pages unchanged, dist-harness/ kept"
else
  npx -w web vite build -c vite.harness.config.ts >"$log/harness-build.log" 2>&1 || { cat "$log/harness-build.log"; exit 1; }
  echo "$harness_digest" >"$harness_stamp"
fi
(cd web && exec setsid ../node_modules/.bin/vite preview -c vite.harness.config.ts) >"$log/harness-preview.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do
  if curl -fs http://localhost:4173/ >/dev/null 2>&1 && curl -fs http://localhost:4174/e2e-harness/realtime.html >/dev/null 2>&1; then break; fi
  sleep 0.2
done
# A server that stopped at once (its port already taken) must not let the tests talk to another one.
for p in "${pids[@]}"; do
  kill -0 "$p" 2>/dev/null || { echo "A test server stopped at start:"; cat "$log"/*.log; exit 1; }
done
npm run test:browser -w e2e -- "$@"
