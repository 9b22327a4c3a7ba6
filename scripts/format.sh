#!/usr/bin/env bash
# Lays out the C++ sources with clang-format (.clang-format at the root).
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  change nothing; list the files that differ and fail if any do
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
if [[ "${1:-}" == "--check" ]]; then
  # --dry-run -Werror reports every file whose layout differs, without touching it.
  if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/zo_format.$$; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/zo_format.$$ | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /'
    rm -f /tmp/zo_format.$$
    echo "Run scripts/format.sh to lay them out."
    exit 1
  fi
  rm -f /tmp/zo_format.$$
else
  clang-format -i "${files[@]}"
fi
