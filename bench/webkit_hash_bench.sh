#!/usr/bin/env bash
# The client's hashing of a file before an upload, in WebKitGTK (the shell's web view, under
# Xvfb) for files of 16, 64 and 256 MiB, beside the platform's digest of the whole file read at
# once; then a 256 MiB uploadFile beside a plain PUT of the same file to the development server
# (on BENCH_API_PORT, default 4318). The page comes from Vite's development server on
# BENCH_WEB_PORT (default 4319) over the web/ of HASH_BENCH_TREE (default this tree), so two
# trees can be compared run for run. The same in headless Chromium: `npm run bench:upload -w web`.
# Usage: bash bench/webkit_hash_bench.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(cd "${HASH_BENCH_TREE:-$here/..}" && pwd)"
port="${BENCH_WEB_PORT:-4319}"
api_port="${BENCH_API_PORT:-4318}"
work="$(mktemp -d)"
vite_group=""
api_group=""
cleanup() {
  [[ -n $vite_group ]] && kill -- "-$vite_group" 2>/dev/null || true
  [[ -n $api_group ]] && kill -- "-$api_group" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++23 -O1 "$here/webkit_page_script.cpp" -o "$work/webkit_page_script" $(pkg-config --cflags --libs webkit2gtk-4.1)
source_file=/tmp/zentrova-hash-bench-256MiB.bin
[[ -f $source_file && $(stat -c %s "$source_file") -eq $((256 << 20)) ]] || head -c $((256 << 20)) /dev/urandom >"$source_file"
for mib in 16 64; do head -c $((mib << 20)) "$source_file" >"$work/$mib.bin"; done

(cd "$tree/devserver" && PORT="$api_port" exec setsid node --import tsx src/main.ts >"$work/devserver.log" 2>&1) &
api_group=$!
(cd "$tree/web" && VITE_API_BASE_URL="http://localhost:$api_port" exec setsid npx vite --port "$port" --strictPort --host localhost >"$work/vite.log" 2>&1) &
vite_group=$!
for _ in $(seq 100); do curl -sf "http://localhost:$port/index.html" >/dev/null && break; sleep 0.2; done
curl -sf "http://localhost:$port/index.html" >/dev/null || { cat "$work/vite.log"; exit 1; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for file in "$work/16.bin" "$work/64.bin" "$source_file"; do
  echo "== $(($(stat -c %s "$file") >> 20)) MiB"
  xvfb-run -a "$work/webkit_page_script" "http://localhost:$port/index.html" "$here/webkit_hash_page.js" "$file" 2>/dev/null
done
for _ in $(seq 100); do curl -sf "http://localhost:$api_port/health" >/dev/null && break; sleep 0.2; done
tokens=$(curl -sf "http://localhost:$api_port/auth/login" -H 'content-type: application/json' \
  -d '{"email":"cara.candidate@acme.test","password":"Candidate-Acme-2026!"}' |
  node -e 'const {tokens: t} = JSON.parse(require("fs").readFileSync(0, "utf8"));
    console.log(JSON.stringify({ accessToken: t.accessToken, refreshToken: t.refreshToken, expiresIn: 900 }))')
{
  echo "const SIGN_IN = { tokens: $tokens, organisation: '0a1c0000-0000-4000-8000-00000000ac3e' };"
  cat "$here/webkit_upload_page.js"
} >"$work/upload_page.js"
echo "== upload of 256 MiB, uploadFile beside a plain PUT (load average $(cut -d' ' -f1-3 /proc/loadavg))"
xvfb-run -a "$work/webkit_page_script" "http://localhost:$port/index.html" "$work/upload_page.js" "$source_file" 2>/dev/null
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
