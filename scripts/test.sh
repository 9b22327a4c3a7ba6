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
# The failing tests a step's output names (Vitest, node:test, CTest, Playwright), for the summary.
failed_tests() {
  sed -E 's/\x1b\[[0-9;]*m//g' "$1" |
    grep -E '^[[:space:]]*(FAIL |✖ |not ok |[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Not Run|Subprocess aborted)\)|[0-9]+ (failed|flaky|interrupted)$)|^ +\[chromium\] › ' |
    sed -E 's/^[[:space:]]+//' | awk '!seen[$0]++' | head -n 24 | sed 's/^/      /' || true
}
step_log=$(mktemp /tmp/zentrova-step.XXXXXX)
step() {
  local started=$SECONDS rc=0 result=ok line
  echo "::: $*"
  { "$@" 2>&1 | tee "$step_log"; rc=${PIPESTATUS[0]}; } || true
  if [[ $rc != 0 ]]; then echo "::: FAILED: $*"; status=1; result=FAILED; fi
  summary+=("$result $(( SECONDS - started )) s: $*")
  # Said at once too: a run stopped from outside still shows the steps it finished.
  echo "::: $result $(( SECONDS - started )) s (at $SECONDS s): $*"
  if [[ $rc != 0 ]]; then while IFS= read -r line; do summary+=("$line"); done < <(failed_tests "$step_log"); fi
}

# The browser tests need only the web client, and drive Chromium a step at a time, mostly waiting on
# it. With cores to spare (six or more) they start as soon as the client is built and run beside the
# shell's compilation and the suites below, with their output kept apart and printed when they end.
# On fewer cores that would starve Chromium (slow steps, timeouts, retries that double the work):
# there they run after the other suites, with the machine to themselves.
bash scripts/build.sh web
cores=$(nproc)
browser_beside=0
if [[ -n ${ZO_BROWSER_BESIDE:-} ]]; then browser_beside=$ZO_BROWSER_BESIDE
elif ((cores >= 6)); then browser_beside=1; fi
if [[ $browser_beside == 1 ]]; then
  browser_log=$(mktemp /tmp/zentrova-browser.XXXXXX)
  browser_started=$SECONDS
  (bash e2e/run-browser.sh >"$browser_log" 2>&1; echo $? >"$browser_log.rc") &
  browser_pid=$!
fi

# The first screen's JavaScript stays within its budget (150 KB gzip; a sum over the built files).
step node web/scripts/first-screen-size.mjs --check
# C++ layout (.clang-format); scripts/format.sh applies it.
step bash scripts/format.sh --check
step bash scripts/build.sh shell
# A skipped C++ test fails the step unless it names missing hardware (scripts/skip_rule.mjs).
ctest_checked() {
  local junit="$root/build/ctest-junit.xml" rc=0
  ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)" --output-junit "$junit" || rc=1
  node scripts/skip_rule.mjs --ctest-junit "$junit" || rc=1
  return $rc
}
step ctest_checked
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

if [[ $browser_beside == 1 ]]; then
  wait "$browser_pid" || true
  echo "::: bash e2e/run-browser.sh (ran beside the steps above)"
  cat "$browser_log"
  browser_rc=$(cat "$browser_log.rc" 2>/dev/null || echo 1)
  if [[ $browser_rc == 0 ]]; then result=ok; else echo "::: FAILED: bash e2e/run-browser.sh"; status=1; result=FAILED; fi
  summary+=("$result $(( SECONDS - browser_started )) s: bash e2e/run-browser.sh (beside the others)")
  if [[ $browser_rc != 0 ]]; then while IFS= read -r line; do summary+=("$line"); done < <(failed_tests "$browser_log"); fi
  rm -f "$browser_log" "$browser_log.rc"
else
  step bash e2e/run-browser.sh
fi

step bash e2e/run-shell.sh
rm -f "$step_log"

# The summary goes last, where a truncated log still shows it: each step's time, the total and the
# budget (30 minutes on 8 cores, 75 on 2, in between in proportion; ZO_TIME_BUDGET_MIN sets another).
printf '::: %s\n' "${summary[@]}"
if [[ -n ${ZO_TIME_BUDGET_MIN:-} ]]; then budget_min=$ZO_TIME_BUDGET_MIN
elif ((cores >= 8)); then budget_min=30
elif ((cores <= 2)); then budget_min=75
else budget_min=$(( 75 - (cores - 2) * 15 / 2 )); fi
total=$SECONDS
echo "::: total $total s ($(( total / 60 )) min $(( total % 60 )) s) on $cores cores, budget $budget_min min"
# Over the budget is reported loudly; it fails the run only when asked (ZO_ENFORCE_TIME_BUDGET=1),
# so a busy machine cannot turn a run whose tests all passed into a failure.
if (( total > budget_min * 60 )); then
  if [[ ${ZO_ENFORCE_TIME_BUDGET:-0} == 1 ]]; then echo "::: FAILED: over the time budget of $budget_min min"; status=1
  else echo "::: WARNING: over the time budget of $budget_min min"; fi
fi
exit $status
