// Memory of the app over a busy conversation, printed as figures (not a test): Mike signs in
// through the card and opens #general; the app's memory (Pss of the shell and its WebKit
// processes, summed) is read after an idle spell, then Mike sends messages from the composer
// while Mona posts as many through the server (the app receives them live), and the memory is
// read again after the same idle spell, on the channel and once more back on home.
// Run under the harness and the lock of port 3000:
//   flock /work/wt/port3000.lock bash -c "source scripts/harness.sh; harness_start; node bench/channel_memory_bench.mjs"
// Needs dist/ and build/zentrova-one (bash scripts/build.sh).
// Options: --messages N   messages in all, half sent by the app and half received (default 5000)
//          --app BINARY   another build
//          --env VAR=VALUE  an environment variable for the app (repeatable); with
//                         WEBKIT_SAMPLE_MEMORY=1 each reading adds the web process's JavaScript heap
//                         (in use and committed) from WebKit's memory sampler
//          --breakdown    each process's Pss by mapping at every reading
//          --screenshots DIR  the channel at the start and at the end
import { readdirSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { freshEnv, press, sleep, typeInto } from '../e2e/shell/launch_env.mjs';
import { click, element, openChannelInApp } from '../e2e/shell/channel_steps.mjs';
import { ACME, GENERAL, api, channelMessages, forgetSession, landing, members, screenshot, signInDirect, startServer, totpCode } from '../e2e/shell/road_steps.mjs';
import { appBinary, launchApp } from '../e2e/shell/webdriver.mjs';
import { anonKb, appProcesses, breakdown, comm, mb, pssKb, sumAnon, sumPss, sumUss } from './process_memory.mjs';

const IDLE_MS = 15_000;
const argv = process.argv.slice(2);
const valueOf = (name) => argv.flatMap((a, i) => (argv[i - 1] === name ? [a] : []))[0];
const total = Number(valueOf('--messages') ?? 5000);
const binary = path.resolve(valueOf('--app') ?? appBinary);
const shots = valueOf('--screenshots');
const extraEnv = Object.fromEntries(argv.flatMap((a, i) => (argv[i - 1] === '--env' ? [a.split('=')] : [])));
const sent = Math.ceil(total / 2);
const received = total - sent;

// A mix of what members write: plain lines, formatting, inline code, a mention's words.
const text = (who, i) =>
  [
    `${who} ${i}: the build is green again, merging after lunch`,
    `${who} ${i}: **heads up** the staging database restarts at 15:00`,
    `${who} ${i}: try \`npm run build -w web\` before you push`,
    `${who} ${i}: notes from the review\n- keep the list short\n- answer in the thread`,
  ][i % 4];

// The latest JavaScript heap figures of a process WebKit's memory sampler writes (to a file
// in the temporary folder per process, one block a second).
function jsHeap(pid) {
  for (const name of readdirSync(os.tmpdir())) {
    if (!name.startsWith('WebKitWebProces-')) continue;
    let text;
    try {
      text = readFileSync(path.join(os.tmpdir(), name), 'utf8');
    } catch {
      continue;
    }
    if (!text.startsWith(`Process: WebKitWebProces Pid: ${pid}\n`)) continue;
    const last = (field) => Number([...text.matchAll(new RegExp(`${field}\\s+(\\d+)`, 'g'))].at(-1)?.[1] ?? NaN);
    return `JavaScript heap in use ${mb(last('JavaScript Heap In Use') / 1024)} MiB, committed ${mb(last('JavaScript Heap Committed Memory') / 1024)} MiB`;
  }
  return null;
}

async function reading(app, label) {
  await sleep(IDLE_MS);
  const procs = appProcesses(app.driver.pid);
  const figure = {
    label, pss: sumPss(procs), uss: sumUss(procs), anon: sumAnon(procs),
    procs: procs.map((p) => `${comm(p)}=${mb(pssKb(p))}/${mb(anonKb(p))}`).join(' '),
  };
  const page = await app.execute(`return { rows: document.querySelectorAll('[data-testid="message-item"]').length,
    nodes: document.getElementsByTagName('*').length, requests: performance.getEntriesByType('resource').length }`);
  console.log(`${label}: Pss ${mb(figure.pss)} MiB, private ${mb(figure.uss)} MiB, anonymous ${mb(figure.anon)} MiB (Pss/anonymous: ${figure.procs}); page: ${JSON.stringify(page)}`);
  for (const p of procs) {
    const heap = comm(p) === 'WebKitWebProces' ? jsHeap(p) : null;
    if (heap) console.log(`    web process: ${heap}`);
  }
  if (argv.includes('--breakdown')) for (const p of procs) console.log(`    ${comm(p)}: ${breakdown(p)}`);
  return figure;
}

// Mona posts messages `from` to `to` - 1, each once the previous is stored. On a loaded machine the
// run outlasts her access token: an expired one is renewed by signing in again, once per message.
async function monaPosts(tokens, from, to) {
  const post = () =>
    fetch(`${api}/messages`, {
      method: 'POST',
      headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
      body: JSON.stringify({ channelId: GENERAL, content: text('Mona', i) }),
    });
  let i;
  for (i = from; i < to; i++) {
    let res = await post();
    if (res.status === 401) {
      Object.assign(tokens, await signInDirect(api, members.mona));
      res = await post();
    }
    if (!res.ok) throw new Error(`Mona's message ${i}: ${res.status} ${await res.text()}`);
    await sleep(20);
  }
}

// The app sends messages `from` to `to` - 1 from its composer, as typing and Enter would: each
// once the composer has taken the previous one.
function appSendBatch(app, from, to) {
  return app.executeAsync(
    `const [from, to, texts, done] = arguments;
     const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
     const shown = (t) => [...document.querySelectorAll('[data-testid="message-item"]')].some((m) => m.textContent.includes(t));
     const tick = () => new Promise((r) => setTimeout(r, 0));
     let nudges = 0;
     (async () => {
       try {
         for (let i = from; i < to; i++) {
           const box = document.querySelector('[aria-label="Message text"]');
           const text = texts[i % texts.length].replace('#', String(i));
           setValue.call(box, text);
           box.dispatchEvent(new Event('input', { bubbles: true }));
           await tick();
           box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
           // The box empties once the send is taken; every 50th message is also waited for on screen.
           for (let t = 0; box.value !== ''; t++) {
             if (t > 2000) throw new Error('message ' + i + ' was not taken');
             await new Promise((r) => setTimeout(r, 2));
           }
           if (i % 50 !== 49 && i !== to - 1) continue;
           const marker = text.split('\\n')[0].replace(/[*\`]/g, '');
           for (let t = 0; !shown(marker); t++) {
             if (t > 2000) throw new Error('message ' + i + ' never showed');
             // Kept at the newest message, as a member reading along would (a burst of
             // incoming rows can leave the list short of the bottom).
             if (t % 20 === 19) {
               const list = document.querySelector('[data-testid="conversation-scroll"]');
               if (list && list.scrollHeight - list.scrollTop - list.clientHeight > 80) nudges++;
               if (list) list.scrollTop = list.scrollHeight;
             }
             await new Promise((r) => setTimeout(r, 5));
           }
         }
         done({ ok: to - from, nudges });
       } catch (e) {
         done({ err: String(e) });
       }
     })();`,
    [from, to, [0, 1, 2, 3].map((k) => text('Mike', k).replace(/ \d+:/, ' #:'))],
  );
}

// In batches: one script call of several minutes would outlast the driver connection's timeout.
async function appSends(app, count) {
  let nudges = 0;
  for (let from = 0; from < count; from += 200) {
    const result = await appSendBatch(app, from, Math.min(count, from + 200));
    if (result.err) return result;
    nudges += result.nudges;
  }
  return { ok: count, nudges };
}

const server = await startServer();
const app = await launchApp({ env: { ...freshEnv(), ...extraEnv }, binary });
try {
  await app.command('POST', '/timeouts', { script: 1_800_000 });
  await landing(app);
  await typeInto(app, 'Email', members.mike.email);
  await typeInto(app, 'Password', members.mike.password);
  await press(app, 'Sign in');
  await typeInto(app, 'Authenticator code', totpCode(members.mike.totp));
  await press(app, 'Verify and sign in');
  await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home');
  await openChannelInApp(app, 'general');
  const start = await reading(app, 'start, #general open');
  if (shots) await screenshot(app, shots, 'channel-start').catch((e) => console.log(`no screenshot: ${e}`));

  const began = Date.now();
  const mona = await signInDirect(api, members.mona);
  const [sends] = await Promise.all([appSends(app, sent), monaPosts(mona, 0, received - 1)]);
  if (sends.err) throw new Error(`the app's sends: ${sends.err}`);
  // The list draws only the rows in view: Mona's last message, posted after every other one,
  // is the newest row once it has come through.
  await monaPosts(mona, received - 1, received);
  await app
    .waitFor(
      `return [...document.querySelectorAll('[data-testid="message-item"]')].some((m) => m.textContent.includes(${JSON.stringify(`Mona ${received - 1}:`)}))`,
      "Mona's last message in the app",
    )
    .catch(async (error) => {
      const tokens = await signInDirect(api, members.mike);
      const stored = await channelMessages(api, tokens);
      console.log('server holds:', stored.slice(-4).map((m) => m.content));
      console.log('last rows:', await app.execute(`return [...document.querySelectorAll('[data-testid="message-item"]')].slice(-4).map((m) => m.textContent)`));
      if (shots) await screenshot(app, shots, 'channel-failed').catch(() => {});
      throw error;
    });
  console.log(`${sent} sent and ${received} received in ${((Date.now() - began) / 1000).toFixed(0)} s`);
  // A list that had stopped following the newest message, found while waiting for a sent one to show.
  console.log(`the list was found short of the newest message ${sends.nudges} times and put back`);
  const end = await reading(app, `after ${total} messages, #general open`);
  if (shots) await screenshot(app, shots, 'channel-end').catch((e) => console.log(`no screenshot: ${e}`));
  const homeButton = await element(
    app,
    `return [...(document.querySelector('nav[aria-label="Navigation"]')?.querySelectorAll('button') ?? [])]
       .find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim() === 'Home') ?? null;`,
    [],
    'the Home button',
  );
  await click(app, homeButton);
  await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home');
  const away = await reading(app, 'back on home');

  console.log(`\nmemory after ${total} messages / at start (Pss): ${(end.pss / start.pss).toFixed(2)} (goal <= 1.2)`);
  console.log(`  private memory: ${(end.uss / start.uss).toFixed(2)}; anonymous memory: ${(end.anon / start.anon).toFixed(2)}`);
  console.log(`  after leaving the channel: Pss ${(away.pss / start.pss).toFixed(2)}, anonymous ${(away.anon / start.anon).toFixed(2)}`);
  console.log('  (Pss and private memory move when other programs map the same libraries; anonymous memory does not)');
} finally {
  await forgetSession(app).catch(() => {});
  await app.close();
  await server.stop();
}
