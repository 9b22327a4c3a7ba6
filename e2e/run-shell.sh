#!/usr/bin/env bash
# Shell end-to-end tests: WebKitWebDriver drives build/zentrova-one.
#
# Each file runs under a harness of its own (scripts/harness.sh: display, D-Bus session, keyring,
# sound server) with a development server of its own on a free port (e2e/shell/road_steps.mjs), so
# the files run side by side: as many at once as the machine's cores and memory allow (a shell with
# its web process takes up to about 1.5 GiB; ZO_SHELL_JOBS sets the number).
#
# A file that fails runs once more, as the browser suite retries a test once (calls through the
# media relay depend on a loaded machine's timing); a retried file is named at the end, so a flaky
# test stays visible, and a file that fails twice fails the suite. A file with a skip that does not
# name missing hardware fails too (scripts/skip_rule.mjs).
set -uo pipefail
cd "$(dirname "$0")/.."

# One file under its own harness: its output in $out/<name>.log, its outcome in $out/<name>.result.
if [[ ${1:-} == --one ]]; then
  file=$2
  name=$(basename "$file" .test.mjs)
  started=$SECONDS
  # Files whose members call the app through the relay from Chromium take turns: two such calls at
  # once on a two-core machine leave the app too little of it, and its calls carry almost nothing.
  calls=false
  grep -qE 'ChromiumMember|BrowserMember' "$file" && calls=true
  run_once() {
    (
      if $calls; then exec 9>>"$out/calls.lock" && flock 9; fi
      source scripts/harness.sh
      harness_start
      node --test --test-reporter=spec --test-reporter-destination=stdout \
        --test-reporter=./e2e/shell/skip_reporter.mjs --test-reporter-destination="$out/$name.skips" "$file"
    )
  }
  result=passed
  if ! run_once >"$out/$name.log" 2>&1 || [[ -s $out/$name.skips ]]; then
    mv "$out/$name.log" "$out/$name.first.log"
    if run_once >"$out/$name.log" 2>&1 && [[ ! -s $out/$name.skips ]]; then result=retried; else result=failed; fi
  fi
  echo "$result $(( SECONDS - started ))" >"$out/$name.result"
  echo "::: $result $(( SECONDS - started )) s: $file"
  exit 0
fi

out=$(mktemp -d /tmp/zentrova-shell-e2e.XXXXXX)
export out
jobs=${ZO_SHELL_JOBS:-$(node -e 'const os = require("os");
  console.log(Math.max(1, Math.min(os.availableParallelism(), Math.floor(os.totalmem() / (1.5 * 2 ** 30)), 8)))')}
files=(e2e/shell/*.test.mjs)
echo "::: ${#files[@]} files, $jobs at a time"
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash "$PWD/e2e/run-shell.sh" --one {}

status=0
retried=()
for file in "${files[@]}"; do
  name=$(basename "$file" .test.mjs)
  read -r result seconds <"$out/$name.result" 2>/dev/null || result=failed
  echo "::: $file ($result, ${seconds:-?} s)"
  [[ -f $out/$name.first.log ]] && { echo "--- first run:"; cat "$out/$name.first.log"; echo "--- second run:"; }
  cat "$out/$name.log" 2>/dev/null
  [[ -s $out/$name.skips ]] && cat "$out/$name.skips"
  [[ $result == retried ]] && retried+=("$file")
  [[ $result == failed ]] && status=1
done
for file in "${retried[@]}"; do echo "::: retried: $file"; done
rm -rf "$out"
exit $status
