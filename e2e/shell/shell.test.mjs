// The shell end to end: our executable driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { descendants, comm } from '../../bench/process_memory.mjs';
import { launchAgain, launchApp } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Each launch gets its own instance socket directory and configuration folder.
function freshEnv() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zo-shell-e2e-'));
  return { ZENTROVA_ONE_INSTANCE_DIR: path.join(dir, 'instance'), XDG_CONFIG_HOME: path.join(dir, 'config') };
}

async function collectEvents(app, event) {
  await app.executeAsync(
    `const [event, done] = arguments;
     if (window.__unlisten) window.__unlisten();
     const seen = (window.__seen = []);
     window.__ZENTROVA_ONE__.listen(event, (e) => seen.push(e.payload)).then((unlisten) => {
       window.__unlisten = unlisten;
       done(true);
     });`,
    [event],
  );
}

async function seenEvents(app, atLeast) {
  for (let i = 0; i < 100; i++) {
    const seen = await app.execute('return window.__seen');
    if (seen.length >= atLeast) return seen;
    await sleep(50);
  }
  return app.execute('return window.__seen');
}

describe('a running shell', () => {
  const saveDir = mkdtempSync(path.join(os.tmpdir(), 'zo-shell-save-'));
  const env = { ...freshEnv(), ZENTROVA_ONE_TEST_DIALOG: `dir:${saveDir}` };
  let app;
  before(async () => {
    app = await launchApp({ env });
    await app.ready();
  });
  after(() => app?.close());

  it('serves the page from http://localhost on its own port', async () => {
    assert.match(await app.currentUrl(), /^http:\/\/localhost:\d+\/$/);
  });

  it('answers commands through the bridge', async () => {
    const info = await app.invoke('get_app_info');
    assert.equal(info.ok.name, 'Zentrova One');
    assert.equal(info.ok.version, '1.3.9');
    assert.deepEqual(await app.invoke('greet', { name: 'Ada' }), {
      ok: "Hello, Ada! You've been greeted from Zentrova One.",
    });
    assert.deepEqual(await app.invoke('greet', {}), {
      err: 'invalid args `name` for command `greet`: command greet missing required key name',
    });
  });

  it('carries raw bodies through the ipc: scheme', async () => {
    const got = await app.executeAsync(`const done = arguments[0];
      window.__ZENTROVA_ONE__.invoke('greet', new Uint8Array([1, 2, 3])).then((ok) => done({ ok }), (err) => done({ err }));`);
    assert.deepEqual(got, {
      err: 'invalid args `name` for command `greet`: command greet expected a value for key name but the IPC call used a bytes payload',
    });
  });

  it('carries large raw bodies byte for byte, in sealed memory files above a mebibyte', async () => {
    // Every byte value in a pattern the test can regenerate; the sizes sit on both sides of the
    // switch away from the ipc: scheme and are not multiples of a mebibyte or of three.
    const pattern = (n) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 131 + (i >>> 9)) & 255));
    // Messages that open or carry a chunked body are counted: with the web process module loaded,
    // a large body goes whole through it and none is sent.
    await app.execute(`const port = window.webkit.messageHandlers.__zentrova_one_ipc;
      const post = port.postMessage.bind(port);
      window.__chunkMessages = 0;
      port.postMessage = (m) => { if (typeof m !== 'string' || m.includes('"rawSize"')) window.__chunkMessages++; return post(m); };`);
    for (const size of [3, 1 << 20, (1 << 20) + 1, 5 * (1 << 20) + 13, 12 * (1 << 20) + 7]) {
      const name = `body-${size}.bin`;
      const got = await app.executeAsync(
        `const [size, name, done] = arguments;
         const body = new Uint8Array(size);
         for (let i = 0; i < size; i++) body[i] = (i * 131 + (i >>> 9)) & 255;
         window.__ZENTROVA_ONE__.invoke('save_blob', body, { headers: { 'x-file-name': name } })
           .then((ok) => done({ ok }), (err) => done({ err }));`,
        [size, name],
      );
      assert.deepEqual(got, { ok: path.join(saveDir, name) }, `${size} bytes`);
      assert.ok(readFileSync(path.join(saveDir, name)).equals(pattern(size)), `${size} bytes came back changed`);
    }
    assert.equal(await app.execute('return window.__chunkMessages'), 0);
    // A view into a larger buffer sends its own bytes only.
    const got = await app.executeAsync(`const done = arguments[0];
      const whole = new Uint8Array(3 << 20);
      for (let i = 0; i < whole.length; i++) whole[i] = ((i - 5) * 131 + ((i - 5) >>> 9)) & 255;
      window.__ZENTROVA_ONE__.invoke('save_blob', whole.subarray(5, 5 + (2 << 20) + 1), { headers: { 'x-file-name': 'view.bin' } })
        .then((ok) => done({ ok }), (err) => done({ err }));`);
    assert.deepEqual(got, { ok: path.join(saveDir, 'view.bin') });
    assert.ok(readFileSync(path.join(saveDir, 'view.bin')).equals(pattern((2 << 20) + 1)), 'the view came back changed');
    // The page moving within itself (history, fragment) is still the page that sent the body.
    const moved = await app.executeAsync(`const done = arguments[0];
      const back = location.href;
      history.pushState(null, '', '/elsewhere/in/the/app?q=1#part');
      const body = new Uint8Array((2 << 20) + 1);
      for (let i = 0; i < body.length; i++) body[i] = (i * 131 + (i >>> 9)) & 255;
      window.__ZENTROVA_ONE__.invoke('save_blob', body, { headers: { 'x-file-name': 'moved.bin' } })
        .then((ok) => ({ ok }), (err) => ({ err }))
        .then((result) => { history.replaceState(null, '', back); done(result); });`);
    assert.deepEqual(moved, { ok: path.join(saveDir, 'moved.bin') });
    assert.ok(readFileSync(path.join(saveDir, 'moved.bin')).equals(pattern((2 << 20) + 1)));
  });

  it('refuses a large raw body for a command the permission tables do not list', async () => {
    const got = await app.executeAsync(`const done = arguments[0];
      window.__ZENTROVA_ONE__.invoke('x', new Uint8Array(3 << 20)).then((ok) => done({ ok }), (err) => done({ err }));`);
    assert.deepEqual(got, { err: 'Command x not allowed by ACL' });
  });

  it('refuses a command the permission tables do not list', async () => {
    assert.deepEqual(await app.invoke('x'), { err: 'Command x not allowed by ACL' });
    assert.deepEqual(await app.invoke('GREET', { name: 'a' }), { err: 'Command GREET not allowed by ACL' });
  });

  it('loads its module into the web process, which gives freed heap memory back', () => {
    const web = descendants(app.driver.pid).filter((p) => comm(p) === 'WebKitWebProces');
    assert.equal(web.length, 1);
    assert.match(readFileSync(`/proc/${web[0]}/maps`, 'utf8'), /\/web-process\/libzo_web_process\.so$/m);
  });

  it('starts without a current link', async () => {
    assert.deepEqual(await app.invoke('get_deep_link'), { ok: [] });
  });

  it('takes a second launch without a link as a request for focus only', async () => {
    await collectEvents(app, 'deep-link://new-url');
    assert.equal(await launchAgain(['--some-switch', '/a/file'], env), 0);
    // A launch with a link afterwards proves the first one sent nothing.
    assert.equal(await launchAgain(['zentrova-one://code/w1'], env), 0);
    assert.deepEqual(await seenEvents(app, 1), [['zentrova-one://code/w1']]);
    assert.equal((await app.windowHandles()).length, 1);
  });

  it('hands both links of a second launch over in one event, in order', async () => {
    await collectEvents(app, 'deep-link://new-url');
    const links = ['zentrova-one://channel/c1/message/m1', 'zentrova-one://project/p1/task/t9'];
    assert.equal(await launchAgain([links[0], 'ZENTROVA-ONE://upper/case', '--flag', links[1]], env), 0);
    const seen = await seenEvents(app, 1);
    await sleep(300);
    assert.deepEqual(await app.execute('return window.__seen'), [links]);
    assert.equal(seen.length, 1);
    assert.equal((await app.windowHandles()).length, 1);
    assert.deepEqual(await app.invoke('get_deep_link'), { ok: links });
  });
});

describe('a shell launched by a link', () => {
  let app;
  before(async () => {
    app = await launchApp({ env: freshEnv(), args: ['zentrova-one://Channel/c1/./message/../message/m 2'] });
    await app.ready();
  });
  after(() => app?.close());

  it('keeps the link as the current one, normalised', async () => {
    assert.deepEqual(await app.invoke('get_deep_link'), { ok: ['zentrova-one://Channel/c1/message/m%202'] });
  });
});

describe('the local database', () => {
  const env = freshEnv();
  const db = 'sqlite:zentrova-one.db';

  async function withApp(fn) {
    const app = await launchApp({ env });
    try {
      await app.ready();
      return await fn(app);
    } finally {
      await app.close();
    }
  }

  it('is migrated on the first launch and keeps its rows across launches', async (t) => {
    const built = await withApp(async (app) => {
      const loaded = await app.invoke('plugin:sql|load', { db });
      if (loaded.err === 'sql plug-in not built') return false;
      assert.ok(!loaded.err, loaded.err);
      const tables = await app.invoke('plugin:sql|select', {
        db,
        query: "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('offline_queue', 'drafts', 'cache') ORDER BY name",
        values: [],
      });
      assert.deepEqual(tables.ok.map((r) => r.name), ['cache', 'drafts', 'offline_queue']);
      const insert = await app.invoke('plugin:sql|execute', {
        db,
        query: "INSERT INTO offline_queue (id, type, payload, organisation_id, created_at) VALUES ($1, 'message', '{}', 'o1', '2026-01-01T00:00:00Z')",
        values: ['q1'],
      });
      assert.ok(!insert.err, insert.err);
      return true;
    });
    if (!built) return t.skip('the SQL plug-in is not built into this executable yet (sql plug-in not built)');
    await withApp(async (app) => {
      await app.invoke('plugin:sql|load', { db });
      const rows = await app.invoke('plugin:sql|select', { db, query: 'SELECT id, retry_count FROM offline_queue', values: [] });
      assert.deepEqual(rows.ok, [{ id: 'q1', retry_count: 0 }]);
    });
  });
});

describe('links opened by the desktop', () => {
  const env = freshEnv();
  let app;
  before(async () => {
    app = await launchApp({ env });
    await app.ready();
  });
  after(() => app?.close());

  it('reach the running copy through the installed scheme handler', async () => {
    const { execFileSync } = await import('node:child_process');
    execFileSync('bash', ['scripts/install.sh'], { env: { ...process.env, ...env }, stdio: 'ignore' });
    await collectEvents(app, 'deep-link://new-url');
    execFileSync('gio', ['open', 'zentrova-one://whiteboard/b1'], { env: { ...process.env, ...env }, stdio: 'ignore' });
    assert.deepEqual(await seenEvents(app, 1), [['zentrova-one://whiteboard/b1']]);
    assert.equal((await app.windowHandles()).length, 1);
  });
});
