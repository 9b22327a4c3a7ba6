#!/usr/bin/env bash
# Runs every test: C++ (CTest), web and development server (Vitest), end to end.
# Starts its own display, D-Bus session, keyring and sound server (scripts/harness.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/harness.sh
harness_start

status=0
step() {
  echo "::: $*"
  if ! "$@"; then echo "::: FAILED: $*"; status=1; fi
}

# C++ layout (.clang-format); scripts/format.sh applies it.
step bash scripts/format.sh --check
step ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
# The release flavour carries its own hosts (a small configure beside the development build).
step bash scripts/check_release_flavour.sh
step npm run test --workspaces --if-present
for t in "$root"/e2e/run-*.sh; do
  [[ -e "$t" ]] && step bash "$t"
done

exit $status
