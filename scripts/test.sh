#!/usr/bin/env bash
# Builds what is not built yet, then runs every test: C++ (CTest), web and development server
# (Vitest), end to end.
# Starts its own display, D-Bus session, keyring and sound server (scripts/harness.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/harness.sh
harness_start

status=0
summary=()
step() {
  local started=$SECONDS
  echo "::: $*"
  local result=ok
  if ! "$@"; then echo "::: FAILED: $*"; status=1; result=FAILED; fi
  summary+=("$result $(( SECONDS - started )) s: $*")
}

# The browser tests need only the web client, and drive one Chromium a step at a time, mostly
# waiting on it: they start as soon as the client is built and run beside the shell's compilation
# and the suites below, with their output kept apart and printed when they end.
bash scripts/build.sh web
browser_log=$(mktemp /tmp/zentrova-browser.XXXXXX)
browser_started=$SECONDS
(bash e2e/run-browser.sh >"$browser_log" 2>&1; echo $? >"$browser_log.rc") &
browser_pid=$!

# The first screen's JavaScript stays within its budget (150 KB gzip; a sum over the built files).
step node web/scripts/first-screen-size.mjs --check
# C++ layout (.clang-format); scripts/format.sh applies it.
step bash scripts/format.sh --check
step bash scripts/build.sh shell
step ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
# The release flavour carries its own hosts (a small configure beside the development build).
step bash scripts/check_release_flavour.sh
# Each npm workspace with a test script is a step of its own.
workspaces=$(npm query .workspace | node -e '
  let s = ""; process.stdin.on("data", (d) => (s += d)).on("end", () => {
    for (const w of JSON.parse(s)) if (w.scripts?.test) console.log(w.location);
  });')
for ws in $workspaces; do
  step npm run test -w "$ws"
done

wait "$browser_pid" || true
echo "::: bash e2e/run-browser.sh (ran beside the steps above)"
cat "$browser_log"
browser_rc=$(cat "$browser_log.rc" 2>/dev/null || echo 1)
rm -f "$browser_log" "$browser_log.rc"
if [[ $browser_rc == 0 ]]; then result=ok; else echo "::: FAILED: bash e2e/run-browser.sh"; status=1; result=FAILED; fi
summary+=("$result $(( SECONDS - browser_started )) s: bash e2e/run-browser.sh (beside the others)")

step bash e2e/run-shell.sh

# The summary goes last, where a truncated log still shows it.
printf '::: %s\n' "${summary[@]}"
exit $status
