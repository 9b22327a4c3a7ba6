// A small WebDriver client for WebKitWebDriver driving our own executable
// (started with --automation). Plain Node: fetch against the driver's HTTP API.
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const appBinary = process.env.ZO_APP_BINARY ?? path.join(root, 'build/zentrova-one');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// How long a step waits for the page by default: generous, as the browser suite's waits are.
export const WAIT_MS = 30_000;

async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

// Starts WebKitWebDriver with `env` (the app inherits it) and opens a session on our executable.
// `output`: a file descriptor that receives what the driver and the app print.
export async function launchApp({ env = {}, args = [], binary = appBinary, output } = {}) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ...env },
    stdio: output === undefined ? 'ignore' : ['ignore', output, output],
  });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(`${base}/status`)).ok) break;
    } catch {}
    await sleep(50);
  }
  const started = Date.now();
  const res = await fetch(`${base}/session`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } },
      },
    }),
  });
  const body = await res.json();
  if (!res.ok) {
    driver.kill();
    throw new Error(`session failed: ${JSON.stringify(body.value)}`);
  }
  return new AppSession(driver, base, body.value.sessionId, started);
}

function childrenOf(pid) {
  try {
    return execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

export class AppSession {
  constructor(driver, base, id, started) {
    this.driver = driver;
    this.url = `${base}/session/${id}`;
    this.started = started;
  }

  async command(method, route, body) {
    const res = await fetch(this.url + route, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (!res.ok) throw new Error(`${route}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args });
  }
  currentUrl() {
    return this.command('GET', '/url');
  }
  windowHandles() {
    return this.command('GET', '/window/handles');
  }

  // Waits until `script` returns true in the page, for up to `timeoutMs`: a deadline in time, not
  // a count of tries, which a loaded machine (two cores, other suites beside) spends in the
  // driver's round trips long before the page is slow.
  async waitFor(script, what, timeoutMs = WAIT_MS) {
    const deadline = Date.now() + timeoutMs;
    do {
      if (await this.execute(script)) return;
      await sleep(50);
    } while (Date.now() < deadline);
    if (await this.execute(script)) return;
    throw new Error(`timed out waiting for ${what}`);
  }

  // Waits until the page has the bridge object.
  ready() {
    return this.waitFor('return !!window.__ZENTROVA_ONE__ && document.readyState !== "loading"', 'the bridge');
  }

  // Calls a command through the page's bridge: {ok: value} or {err: text}.
  invoke(command, args) {
    return this.executeAsync(
      `const [command, args, done] = arguments;
       window.__ZENTROVA_ONE__.invoke(command, args ?? undefined).then(
         (ok) => done({ ok }), (err) => done({ err: String(err) }));`,
      [command, args ?? null],
    );
  }

  async close() {
    // The app is the driver's child: note it before the driver goes, so that
    // it never outlives the test even when the driver fails to close it.
    const apps = childrenOf(this.driver.pid);
    try {
      await fetch(this.url, { method: 'DELETE', signal: AbortSignal.timeout(10000) });
    } catch {}
    const exited = once(this.driver, 'exit').catch(() => {});
    this.driver.kill();
    await exited;
    for (const pid of apps) {
      try {
        process.kill(pid, 'SIGTERM');
      } catch {}
    }
  }
}

// Runs the executable once more, as a second launch would, and returns its exit status.
export async function launchAgain(args, env) {
  const child = spawn(appBinary, args, { env: { ...process.env, ...env }, stdio: 'ignore' });
  const [code] = await once(child, 'exit');
  return code;
}
