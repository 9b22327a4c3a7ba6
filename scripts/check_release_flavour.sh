#!/usr/bin/env bash
# A cheap check of the release flavour, beside the development build the tests use:
# configures the shell for release in build-release/, builds only the page-policy
# test (no permission table, no web client) and runs it, then checks that the web
# build would be given the release origins and accept them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZO_FLAVOUR=release -DZO_BENCH=OFF >/dev/null
cmake --build build-release --target zo_policy_test -j4
build-release/config/zo_policy_test
eval "$(node web/scripts/flavour_env.mjs config/acl/flavours/release.json)"
[[ "$VITE_FLAVOUR" == release && "$VITE_API_BASE_URL" == https://* ]] || { echo "release web origin: $VITE_API_BASE_URL" >&2; exit 1; }
(cd web && npx vitest run app/api/origin_rule.test.ts)
