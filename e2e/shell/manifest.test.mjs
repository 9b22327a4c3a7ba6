// What the page may load and call: the served policy, and the refusals of
// calls the permission tables do not cover.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { freshEnv } from './launch_env.mjs';
import { launchApp } from './webdriver.mjs';

const dist = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../dist');
const scriptFiles = readdirSync(path.join(dist, 'assets')).filter((f) => f.endsWith('.js'));

// Fetches `url` from the page: {status, policy, body}.
function fetchFromPage(app, url) {
  return app.executeAsync(
    `const [url, done] = arguments;
     fetch(url, { cache: 'no-store' }).then(async (r) =>
       done({ status: r.status, policy: r.headers.get('content-security-policy'), body: (await r.text()).slice(0, 4096) }),
       (e) => done({ error: String(e) }));`,
    [url],
  );
}

const directive = (policy, name) =>
  policy
    .split(';')
    .map((d) => d.trim().split(/\s+/))
    .find(([n]) => n === name)
    ?.slice(1) ?? [];

// The nonce attributes of the page's own elements.
const noncesIn = (html) => [...html.matchAll(/ nonce="([^"]*)"/g)].map((m) => m[1]);

describe('the page a running shell serves', () => {
  let app;
  before(async () => {
    app = await launchApp({ env: freshEnv() });
    await app.ready();
  });
  after(() => app?.close());

  it('carries a fresh nonce on every load and names exactly the hashes of its script files', async () => {
    const first = await fetchFromPage(app, '/');
    const second = await fetchFromPage(app, '/');
    assert.equal(first.status, 200);
    const [a, b] = [noncesIn(first.body), noncesIn(second.body)];
    assert.ok(a.length > 0, 'the page carries no nonce');
    assert.equal(b.length, a.length);
    for (const nonce of [...a, ...b]) assert.match(nonce, /^[A-Za-z0-9_-]{22}$/);
    assert.equal(new Set([...a, ...b]).size, a.length + b.length, 'a nonce was served twice');
    // Script nonces, when the page has any, are announced; style nonces are not (run-time styles need 'unsafe-inline').
    for (const nonce of directive(first.policy, 'script-src').filter((s) => s.startsWith("'nonce-")))
      assert.ok(a.includes(nonce.slice(7, -1)), `${nonce} is not on the page`);

    assert.ok(scriptFiles.length > 0, 'dist/assets holds no script');
    const hashes = await app.executeAsync(
      `const [files, done] = arguments;
       Promise.all(files.map(async (f) => {
         const bytes = await (await fetch('/assets/' + f, { cache: 'no-store' })).arrayBuffer();
         const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
         return "'sha256-" + btoa(String.fromCharCode(...digest)) + "'";
       })).then(done, (e) => done(String(e)));`,
      [scriptFiles],
    );
    assert.ok(Array.isArray(hashes), hashes);
    const named = directive(first.policy, 'script-src').filter((s) => s.startsWith("'sha256-"));
    assert.deepEqual([...named].sort(), [...hashes].sort());
    assert.deepEqual(directive(second.policy, 'script-src').filter((s) => s.startsWith("'sha256-")), named);
  });

  it('serves script files and style sheets without a policy of their own', async () => {
    const styles = readdirSync(path.join(dist, 'assets')).filter((f) => f.endsWith('.css'));
    for (const file of [scriptFiles[0], ...styles.slice(0, 1)]) {
      const served = await fetchFromPage(app, `/assets/${file}`);
      assert.equal(served.status, 200, file);
      assert.equal(served.policy, null, `${file} carries a policy`);
    }
  });

  it('refuses an HTTP plug-in fetch outside the configured scope', async () => {
    const url = 'https://example.org/';
    const refused = await app.invoke('plugin:http|fetch', { clientConfig: { method: 'GET', url, headers: [], data: null } });
    assert.deepEqual(refused, { err: `url not allowed on the configured scope: ${url}` });
  });

  it('refuses a command no permission table lists', async () => {
    assert.deepEqual(await app.invoke('x'), { err: 'Command x not allowed by ACL' });
  });
});
