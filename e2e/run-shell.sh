#!/usr/bin/env bash
# Shell end-to-end tests: WebKitWebDriver drives build/zentrova-one under the
# harness that scripts/test.sh started (display, D-Bus session).
set -euo pipefail
cd "$(dirname "$0")/.."
exec node --test --test-concurrency=1 e2e/shell/
