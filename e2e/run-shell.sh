#!/usr/bin/env bash
# Shell end-to-end tests: WebKitWebDriver drives build/zentrova-one under the
# harness that scripts/test.sh started (display, D-Bus session).
#
# One file at a time. A file that fails runs once more, as the browser suite retries a test once
# (calls through the media relay depend on a loaded machine's timing); a retried file is named at
# the end, so a flaky test stays visible, and a file that fails twice fails the suite.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
retried=()
for file in e2e/shell/*.test.mjs; do
  if node --test "$file"; then continue; fi
  echo "::: retrying $file once"
  retried+=("$file")
  node --test "$file" || status=1
done
for file in "${retried[@]}"; do echo "::: retried: $file"; done
exit $status
