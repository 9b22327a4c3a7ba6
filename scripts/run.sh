#!/usr/bin/env bash
# Starts the development server (when present) and the app against it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -f devserver/package.json ]]; then
  npm start -w devserver &
  server=$!
  trap 'kill $server 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    curl -fs http://localhost:3000/health >/dev/null 2>&1 && break; sleep 0.1
  done
fi
./build/zentrova-one "$@"
