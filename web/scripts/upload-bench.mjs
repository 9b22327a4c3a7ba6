// Upload benchmark: a 256 MiB file through the client's multipart path (hash, sign, PUT parts,
// report, complete) from headless Chromium to the development server on loopback. Prints the
// median throughput of several runs, beside a baseline run side by side (one raw PUT of the
// same file, no hashing), and the page's extra memory while hashing and sending.
// Usage: npm run bench:upload -w web [-- runs, default 3]
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { createWriteStream, existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { once } from 'node:events';
import { loadavg } from 'node:os';
import { chromium } from 'playwright-core';

const MiB = 1024 * 1024;
const SIZE = 256 * MiB;
const RUNS = Number(process.argv[2] ?? 3);
const API_PORT = Number(process.env.BENCH_API_PORT ?? 3107);
const API = `http://localhost:${API_PORT}`;
const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const repoRoot = resolve(webRoot, '..');
const filePath = '/tmp/zentrova-upload-bench-256MiB.bin';
const member = { email: 'cara.candidate@acme.test', password: 'Candidate-Acme-2026!' };
const MARKER = `--zentrova-upload-bench=${process.pid}`;
const ORGANISATION = '0a1c0000-0000-4000-8000-00000000ac3e';

async function makeFile() {
  if (existsSync(filePath) && statSync(filePath).size === SIZE) return;
  const out = createWriteStream(filePath);
  for (let written = 0; written < SIZE; written += 4 * MiB) if (!out.write(randomBytes(4 * MiB))) await once(out, 'drain');
  out.end();
  await once(out, 'finish');
}

async function startDevserver() {
  const child = spawn('node', ['--import', 'tsx', 'src/main.ts'], {
    cwd: resolve(repoRoot, 'devserver'),
    env: { ...process.env, PORT: String(API_PORT) },
    stdio: 'ignore',
  });
  for (let i = 0; i < 150; i++) {
    try {
      if ((await fetch(`${API}/health`)).ok) return child;
    } catch {}
    await new Promise((r) => setTimeout(r, 200));
  }
  child.kill();
  throw new Error('development server did not start');
}

/** Resident memory of the renderer processes of the browser started here (not other Chromiums), in bytes. */
function rendererRss(browserPid) {
  const parents = new Map();
  const pids = readdirSync('/proc').filter((p) => /^\d+$/.test(p));
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === browserPid) return true;
    return false;
  };
  let total = 0;
  for (const pid of pids) {
    try {
      if (!ours(Number(pid))) continue;
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (rss) total += Number(rss[1]) * 1024;
    } catch {}
  }
  return total;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(0);

console.log(`load average at the start: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
await makeFile();
const devserver = await startDevserver();
process.env.VITE_API_BASE_URL = API;
const { createServer } = await import('vite');
const vite = await createServer({ root: webRoot, logLevel: 'error', server: { port: Number(process.env.BENCH_WEB_PORT ?? 4317), strictPort: false, host: 'localhost', hmr: false, watch: { ignored: ['**/*'] } } });
await vite.listen();
const base = `http://localhost:${vite.httpServer.address().port}`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [MARKER, '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// the browser process is the one that carries this run's marker and no --type
const browserPid = Number(
  readdirSync('/proc').find((pid) => {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return cmd.includes(MARKER) && !cmd.includes('--type=');
    } catch {
      return false;
    }
  }) ?? -1,
);
try {
  const { tokens: login } = await (await fetch(`${API}/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(member),
  })).json();
  if (!login?.accessToken) throw new Error('sign-in failed');

  const page = await browser.newPage();
  await page.goto(`${base}/index.html`);
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.id = 'bench-file';
    document.body.appendChild(input);
  });
  await page.setInputFiles('#bench-file', filePath);
  await page.evaluate(async ({ tokens, organisation }) => {
    const session = await import('/app/auth/session.ts');
    const orgs = await import('/app/auth/active_organisation.ts');
    await session.storeSessionTokens(tokens);
    orgs.setActiveOrganisation(organisation);
    window.__bench = {
      files: await import('/app/files/index.ts'),
      api: await import('/app/api/index.ts'),
      file: () => document.getElementById('bench-file').files[0],
    };
  }, { tokens: { accessToken: login.accessToken, refreshToken: login.refreshToken, expiresIn: 900 }, organisation: ORGANISATION });

  const cdp = await page.context().newCDPSession(page);
  const heapUsed = async () => (await cdp.send('Runtime.getHeapUsage')).usedSize;

  /** Runs `work` in the page while sampling memory; answers its result with the peaks over the baseline. */
  async function measured(work) {
    await cdp.send('HeapProfiler.collectGarbage');
    const heap0 = await heapUsed();
    const rss0 = rendererRss(browserPid);
    let heapPeak = heap0;
    let rssPeak = rss0;
    let sampling = true;
    const sampler = (async () => {
      while (sampling) {
        heapPeak = Math.max(heapPeak, await heapUsed());
        rssPeak = Math.max(rssPeak, rendererRss(browserPid));
        await new Promise((r) => setTimeout(r, 25));
      }
    })();
    let result;
    try {
      result = await page.evaluate(work);
    } finally {
      sampling = false;
      await sampler.catch(() => {});
    }
    return { ...result, heapExtra: heapPeak - heap0, rssExtra: rssPeak - rss0 };
  }

  const client = [];
  const baseline = [];
  for (let run = 0; run < RUNS; run++) {
    baseline.push(await measured(async () => {
      const { files, file } = window.__bench;
      const f = file();
      const target = await files.presignUpload({ fileName: 'raw.bin', mimeType: 'application/octet-stream', size: f.size, category: 'attachment', sha256: '0'.repeat(64) });
      const t0 = performance.now();
      const xhr = new XMLHttpRequest();
      xhr.open('PUT', target.uploadUrl);
      await new Promise((ok, fail) => {
        xhr.onload = ok;
        xhr.onerror = fail;
        xhr.send(f);
      });
      return { ms: performance.now() - t0, status: xhr.status };
    }));
    client.push(await measured(async () => {
      const { files, api, file } = window.__bench;
      const f = file();
      const t0 = performance.now();
      const hashStart = performance.now();
      await files.sha256OfBlob(f);
      const hashMs = performance.now() - hashStart;
      performance.clearResourceTimings();
      performance.setResourceTimingBufferSize(1000);
      const t1 = performance.now();
      const record = await files.uploadFile(f, undefined, {}, undefined, undefined);
      const ms = performance.now() - t1;
      const entries = performance.getEntriesByType('resource');
      const sum = (re) => entries.filter((e) => re.test(e.name)).reduce((n, e) => n + e.duration, 0);
      const partsMs = sum(/\/storage\/multipart\//);
      const completeMs = sum(/\/files\/multipart\/[^/]+\/complete/);
      // what comes before the first part's bytes, and what lies between the parts
      const first = (re) => entries.find((e) => re.test(e.name));
      const init = first(/\/files\/multipart\/init/);
      const sign = first(/\/sign-parts/);
      const parts = entries.filter((e) => /\/storage\/multipart\//.test(e.name));
      const gapsMs = parts.slice(1).reduce((n, e, i) => n + e.startTime - parts[i].responseEnd, 0);
      const trace = {
        toInitMs: (init?.startTime ?? t1) - t1,
        initMs: init?.duration ?? 0,
        signMs: sign?.duration ?? 0,
        firstPartAtMs: (parts[0]?.startTime ?? t1) - t1,
        gapsMs,
        parts: parts.length,
      };
      await api.api.deleteFile(record.id);
      return { ms, hashMs, partsMs, completeMs, trace, status: record.status, size: record.size };
    }));
    const c = client[client.length - 1];
    const b = baseline[baseline.length - 1];
    if (c.status !== 'processed' || c.size !== SIZE || b.status !== 200) throw new Error(`run ${run} failed: ${JSON.stringify({ c, b })}`);
    console.log(
      `run ${run + 1}: uploadFile ${c.ms.toFixed(0)} ms (hash alone ${c.hashMs.toFixed(0)} ms; part PUTs ${c.partsMs.toFixed(0)} ms; ` +
        `server completion ${c.completeMs.toFixed(0)} ms), raw PUT ${b.ms.toFixed(0)} ms`,
    );
    const t = c.trace;
    console.log(
      `  before the first part: ${t.firstPartAtMs.toFixed(0)} ms (to the init ${t.toInitMs.toFixed(0)}, init ${t.initMs.toFixed(0)}, ` +
        `sign-parts ${t.signMs.toFixed(0)}); between the ${t.parts} parts ${t.gapsMs.toFixed(0)} ms in all`,
    );
  }

  const uploadMs = median(client.map((r) => r.ms));
  const hashMs = median(client.map((r) => r.hashMs));
  const rawMs = median(baseline.map((r) => r.ms));
  console.log(`\nfile: ${SIZE / MiB} MiB, ${RUNS} runs, medians; development server on loopback; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  console.log(`uploadFile (hash + multipart send): ${uploadMs.toFixed(0)} ms = ${mb(SIZE / (uploadMs / 1000))} MB/s`);
  console.log(`  of which hashing alone:           ${hashMs.toFixed(0)} ms = ${mb(SIZE / (hashMs / 1000))} MB/s`);
  console.log(`  sending (total − hash):           ${(uploadMs - hashMs).toFixed(0)} ms = ${mb(SIZE / ((uploadMs - hashMs) / 1000))} MB/s`);
  console.log(`baseline, one raw PUT, no hash:     ${rawMs.toFixed(0)} ms = ${mb(SIZE / (rawMs / 1000))} MB/s`);
  console.log(`ratio uploadFile / raw PUT:         ${(uploadMs / rawMs).toFixed(2)}`);
  console.log(`page extra JS heap (peak, median):  ${mb(median(client.map((r) => r.heapExtra)))} MB`);
  console.log(`renderer extra RSS (peak, median):  ${mb(median(client.map((r) => r.rssExtra)))} MB (raw PUT: ${mb(median(baseline.map((r) => r.rssExtra)))} MB)`);
} finally {
  await browser.close();
  await vite.close();
  devserver.kill();
}
