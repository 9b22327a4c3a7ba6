// Whole-app figures for the shell, printed (not pass/fail). Run under the test
// harness after a build:  bash bench/run-shell-bench.sh
//  1. command round trip, small JSON: script message handler vs the ipc: scheme, and vs the bare
//     message handler of bench/minimal_webview (same page, a handler that only answers), the two
//     programs open side by side and sampled in turn
//  2. a 100 MiB raw body through the bridge
//  3. start-up, exec to first paint (or to the load event when the page paints
//     nothing), against bench/minimal_webview loading the same page
import { mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchApp } from '../e2e/shell/webdriver.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const minimal = path.join(root, 'build/bench/minimal_webview');
const freshEnv = () => ({ ZENTROVA_ONE_INSTANCE_DIR: path.join(mkdtempSync(path.join(os.tmpdir(), 'zo-bench-')), 'i') });
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const fmt = (ms) => `${ms.toFixed(3)} ms`;

// Each sample is the mean of a batch of 100 calls (the page's timer is coarse: about a
// millisecond in WebKitGTK); `call` is the page's expression of one call.
const sampler = (call) => `const [batches, done] = arguments;
  const call = () => ${call};
  (async () => {
    const out = [];
    for (let b = 0; b < batches; b++) {
      const t = performance.now();
      for (let i = 0; i < 100; i++) await call();
      out.push((performance.now() - t) / 100);
    }
    done(out);
  })();`;
const viaHandler = sampler(`window.__ZENTROVA_ONE__.invoke('greet', { name: 'a' })`);
const viaScheme = sampler(`fetch('ipc://localhost/greet', { method: 'POST',
  headers: { 'content-type': 'application/json' }, body: JSON.stringify({ name: 'a' }) }).then((r) => r.json())`);
// What the app's bridge sends and reads back, through a handler that does nothing else.
const viaBare = sampler(`window.webkit.messageHandlers.bare.postMessage(JSON.stringify({ cmd: 'greet', args: { name: 'a' }, headers: {} })).then((t) => JSON.parse(t))`);
const stats = (xs) => {
  const sorted = [...xs].sort((a, b) => a - b);
  return { median: sorted[sorted.length >> 1], p99: sorted[Math.floor(sorted.length * 0.99)] };
};

async function bridgeFigures() {
  // "save_blob" takes a raw body; the scripted dialog cancels, so the shell takes the whole body and writes nothing.
  const app = await launchApp({ env: { ...freshEnv(), ZENTROVA_ONE_TEST_DIALOG: 'cancel' } });
  const bare = await launchApp({ env: freshEnv(), binary: minimal });
  try {
    await app.ready();
    await bare.waitFor('return !!window.webkit?.messageHandlers?.bare && document.readyState === "complete"', 'the minimal page');
    for (const s of [app, bare]) await s.command('POST', '/timeouts', { script: 300000 });
    await app.executeAsync(viaHandler, [2]);
    await app.executeAsync(viaScheme, [2]);
    await bare.executeAsync(viaBare, [2]);
    const h = [], s = [], b = [];
    for (let round = 0; round < 10; round++) {
      h.push(...(await app.executeAsync(viaHandler, [5])));
      b.push(...(await bare.executeAsync(viaBare, [5])));
      s.push(...(await app.executeAsync(viaScheme, [5])));
    }
    const raw = await app.executeAsync(`const done = arguments[0];
      const body = new Uint8Array(100 * 1024 * 1024);
      // The bridge (a sealed memory file through the web process module) and, in turn, the same body as a
      // request body to the ipc: scheme, which the bridge used for every raw body before.
      // Both go to "save_blob", a command that takes bytes; any refusal stops the bench, since a refused
      // body would read as a fast transfer.
      const scheme = () => fetch('ipc://localhost/save_blob', { method: 'POST', body, headers: { 'content-type': 'application/octet-stream' } })
        .then(async (r) => {
          const text = await r.text();
          if (!r.ok) throw new Error('the ipc: scheme answered ' + r.status + ' ' + text);
        });
      (async () => {
        const times = [], schemeTimes = [];
        for (let i = 0; i < 5; i++) {
          let t = performance.now();
          const answer = await window.__ZENTROVA_ONE__.invoke('save_blob', body);
          if (answer !== null) throw new Error('save_blob answered ' + JSON.stringify(answer));
          times.push(performance.now() - t);
          t = performance.now();
          await scheme();
          schemeTimes.push(performance.now() - t);
        }
        done({ times, schemeTimes });
      })().catch((error) => done({ failed: String(error && error.message || error) }));`);
    if (raw.failed) throw new Error(`the 100 MiB raw body was refused: ${raw.failed}`);
    return { rt: { handler: stats(h), scheme: stats(s), bare: stats(b) }, raw };
  } finally {
    await app.close();
    await bare.close();
  }
}

// Milliseconds from the launch request to the first paint of the page.
async function startup(binary) {
  const app = await launchApp({ env: freshEnv(), binary });
  try {
    await app.waitFor('return document.readyState === "complete"', 'the page');
    const t = await app.execute(`const paint = performance.getEntriesByType('paint')[0];
      const nav = performance.getEntriesByType('navigation')[0];
      return { origin: performance.timeOrigin, at: paint ? paint.startTime : nav.loadEventEnd, painted: !!paint };`);
    return { ms: t.origin + t.at - app.started, painted: t.painted };
  } finally {
    await app.close();
  }
}

const { rt, raw } = await bridgeFigures();
console.log('command round trip, small JSON ("greet"), per call:');
console.log(`  message handler  median ${fmt(rt.handler.median)}  p99 ${fmt(rt.handler.p99)}`);
console.log(`  ipc: scheme      median ${fmt(rt.scheme.median)}  p99 ${fmt(rt.scheme.p99)}`);
console.log(`  handler / scheme (median): ${(rt.handler.median / rt.scheme.median).toFixed(2)}`);
console.log(`  minimal program's bare handler  median ${fmt(rt.bare.median)}  p99 ${fmt(rt.bare.p99)}`);
console.log(`  handler / bare handler (median): ${(rt.handler.median / rt.bare.median).toFixed(2)} (goal <= 1.1)`);
const rawMs = median(raw.times);
const schemeMs = median(raw.schemeTimes);
console.log(`100 MiB raw body through the bridge: median ${rawMs.toFixed(0)} ms = ${((100 * 1.048576) / (rawMs / 1000)).toFixed(0)} MB/s`);
console.log(`100 MiB raw body to the ipc: scheme, same run: median ${schemeMs.toFixed(0)} ms = ${((100 * 1.048576) / (schemeMs / 1000)).toFixed(0)} MB/s`);

const runs = Number(process.env.STARTUP_RUNS ?? 7);
if (runs === 0) process.exit(0);  // bridge figures only (bench/run-perf-ratios.sh)
const ours = [], base = [];
let painted = true;
for (let i = 0; i < runs; i++) {
  const a = await startup(undefined);
  const b = await startup(minimal);
  ours.push(a.ms), base.push(b.ms);
  painted &&= a.painted && b.painted;
}
const what = painted ? 'first paint' : 'load event (the page paints nothing yet)';
console.log(`start-up, exec to ${what}, median of ${runs}:`);
console.log(`  zentrova-one     ${median(ours).toFixed(0)} ms`);
console.log(`  minimal_webview  ${median(base).toFixed(0)} ms`);
console.log(`  ratio            ${(median(ours) / median(base)).toFixed(2)}`);
