#!/usr/bin/env node
// The first screen's JavaScript: what the page loads before any feature is opened.
// Reads the built client (dist/ after `npm run build -w web`), starts from the module
// scripts and module preloads of index.html, follows every static import of those
// chunks (dynamic imports are features loaded on first use and are left out), and
// sums each file's size after gzip. Usage: node web/scripts/first-screen-size.mjs [--check] [dist]
// With --check it exits with 1 when the sum is over the budget (the test run calls it after the build).
// What the page fetches after its first render (the workspace frame, the features' runtimes and
// pages, socket.io) is not counted here.
import { readFileSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const GOAL_BYTES = 150 * 1024;
const args = process.argv.slice(2);
const check = args.includes('--check');
const distArg = args.find((arg) => !arg.startsWith('--'));
const dist = resolve(distArg ?? join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'dist'));
const indexPath = join(dist, 'index.html');
if (!existsSync(indexPath)) {
  console.error(`No built client at ${dist}: run \`npm run build -w web\` first.`);
  process.exit(1);
}

const html = readFileSync(indexPath, 'utf8');
const entries = [
  ...html.matchAll(/<script[^>]*type="module"[^>]*src="([^"]+)"/g),
  ...html.matchAll(/<link[^>]*rel="modulepreload"[^>]*href="([^"]+)"/g),
].map((m) => m[1]);

// Static imports in minified output: `import{a}from"./x.js"`, `import"./x.js"`, `export*from"./x.js"`.
const STATIC_IMPORT = /(?:^|[;\s}])(?:import|export)\s*(?:[\w*${}\s,]*?from\s*)?["']([^"']+\.js)["']/g;

const seen = new Map();
function visit(file) {
  if (seen.has(file)) return;
  const source = readFileSync(file);
  seen.set(file, { raw: source.length, gzip: gzipSync(source, { level: 9 }).length });
  for (const match of source.toString('utf8').matchAll(STATIC_IMPORT)) {
    const target = match[1];
    if (/^https?:/.test(target)) continue;
    visit(target.startsWith('/') ? join(dist, target) : resolve(dirname(file), target));
  }
}
for (const entry of entries) visit(join(dist, entry.replace(/^\//, '')));

let raw = 0;
let gzip = 0;
for (const [file, size] of seen) {
  raw += size.raw;
  gzip += size.gzip;
  console.log(`${(size.gzip / 1024).toFixed(1).padStart(8)} KB gzip  ${(size.raw / 1024).toFixed(1).padStart(8)} KB  ${file.slice(dist.length + 1)}`);
}
console.log(`first screen JavaScript: ${(gzip / 1024).toFixed(1)} KB gzip (${(raw / 1024).toFixed(1)} KB raw) in ${seen.size} file(s); goal < ${GOAL_BYTES / 1024} KB`);
if (check && gzip >= GOAL_BYTES) {
  console.error(`The first screen's JavaScript is over its budget of ${GOAL_BYTES / 1024} KB gzip: load what it does not draw on first use.`);
  process.exit(1);
}
