#!/usr/bin/env bash
# Browser end-to-end tests: starts the development server (with its test control API) and
# a static server for the built client (dist/), runs Playwright with Debian's Chromium, stops both.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp -d /tmp/zentrova-e2e.XXXXXX)
pids=()
# Each service runs in a process group of its own, so stopping it stops its children too.
cleanup() { for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

ZO_TEST_CONTROL=1 PORT=3000 setsid npm start -w devserver >"$log/devserver.log" 2>&1 &
pids+=($!)
(cd web && exec setsid ../node_modules/.bin/vite preview --port 4173 --strictPort) >"$log/preview.log" 2>&1 &
pids+=($!)
# The test-only page for realtime and notifications: its own build, never part of dist/.
npx -w web vite build -c vite.harness.config.ts >"$log/harness-build.log" 2>&1 || { cat "$log/harness-build.log"; exit 1; }
(cd web && exec setsid ../node_modules/.bin/vite preview -c vite.harness.config.ts) >"$log/harness-preview.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do
  if curl -fs http://localhost:3000/health >/dev/null 2>&1 && curl -fs http://localhost:4173/ >/dev/null 2>&1 && curl -fs http://localhost:4174/e2e-harness/realtime.html >/dev/null 2>&1; then break; fi
  sleep 0.2
done
curl -fs http://localhost:3000/health >/dev/null || { cat "$log/devserver.log"; exit 1; }
# A server that stopped at once (its port already taken) must not let the tests talk to another one.
for p in "${pids[@]}"; do
  kill -0 "$p" 2>/dev/null || { echo "A test server stopped at start:"; cat "$log"/*.log; exit 1; }
done
npm run test:browser -w e2e -- "$@"
