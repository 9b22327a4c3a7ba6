// A draft typed in a channel inside the shell is still there after the app is quit and started
// again: the page's origin changes at every launch, so the draft must come from the local database.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHmac } from 'node:crypto';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { freshEnv, press, sleep, typeInto, withRunningApp } from './launch_env.mjs';
import { launchApp } from './webdriver.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const api = 'http://localhost:3000';
const member = { email: 'mike.member@acme.test', password: 'Member-Acme-2026!', totp: 'QWVG2TOPGHWSFP2HVUDEQWVG2TOPGHWS' };

function base32Decode(text) {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const c of text.replace(/=+$/, '')) bits += alphabet.indexOf(c).toString(2).padStart(5, '0');
  const bytes = [];
  for (let i = 0; i + 8 <= bits.length; i += 8) bytes.push(parseInt(bits.slice(i, i + 8), 2));
  return Buffer.from(bytes);
}

// The code an authenticator app shows now (RFC 6238: SHA-1, 30 s, 6 digits).
function totpCode(secret, now = Date.now()) {
  const message = Buffer.alloc(8);
  message.writeBigUInt64BE(BigInt(Math.floor(now / 1000 / 30)));
  const mac = createHmac('sha1', base32Decode(secret)).update(message).digest();
  const offset = mac[mac.length - 1] & 0x0f;
  return String((mac.readUInt32BE(offset) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

async function healthy() {
  try {
    return (await fetch(`${api}/health`, { signal: AbortSignal.timeout(1000) })).ok;
  } catch {
    return false;
  }
}

const composerValue = `return document.querySelector('[aria-label="Message text"]')?.value ?? null;`;

// Opens #general from the navigation, as a member would.
async function openGeneral(app) {
  await app.waitFor(`return !!document.querySelector('[data-testid="workspace-member"]')`, 'the workspace');
  await press(app, 'Channels');
  await app.waitFor(`return !!document.querySelector('[data-testid="channel-screen"]')`, 'the channel screen');
  await press(app, 'general');
  await app.waitFor(`return document.querySelector('[data-testid="channel-screen"] h1')?.textContent === 'general' && !!document.querySelector('[aria-label="Message text"]')`, '#general');
}

describe('a draft inside the shell', () => {
  let server = null;
  let taken = false;
  before(async () => {
    if (await healthy()) {
      taken = true;
      return;
    }
    server = spawn('npm', ['start', '-w', 'devserver'], { cwd: root, env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '3000' }, detached: true, stdio: 'ignore' });
    for (let i = 0; i < 600 && !(await healthy()); i++) await sleep(100);
    assert.ok(await healthy(), 'the development server did not come up');
  });
  after(async () => {
    if (!server) return;
    const exited = once(server, 'exit');
    try {
      process.kill(-server.pid, 'SIGTERM');
    } catch {}
    await exited;
  });

  it('is there after the app restarts', async (t) => {
    if (taken) return t.skip('port 3000 already serves another development server');
    await fetch(`${api}/__control/reset`, { method: 'POST' });
    const env = freshEnv();
    const draft = `Half a thought, kept across restarts ${Date.now()}`;

    await withRunningApp(launchApp, { env }, async (app) => {
      await app.waitFor(`return !!document.querySelector('[data-testid="sign-in-card"]')`, 'the sign-in card');
      await typeInto(app, 'Email', member.email);
      await typeInto(app, 'Password', member.password);
      await press(app, 'Sign in');
      await typeInto(app, 'Authenticator code', totpCode(member.totp));
      await press(app, 'Verify and sign in');
      await openGeneral(app);
      await typeInto(app, 'Message text', draft);
      await app.waitFor(`return [...document.querySelectorAll('span')].some((s) => s.textContent === 'Draft saved')`, '"Draft saved"');
      // The write goes through in the background: wait until the row is in the local database.
      for (let i = 0; i < 100; i++) {
        const rows = await app.invoke('plugin:sql|select', { db: 'sqlite:zentrova-one.db', query: 'SELECT content FROM drafts WHERE type = ?', values: ['draft'] });
        if (rows.ok?.some((row) => row.content === draft)) break;
        assert.ok(i < 99, `the draft never reached the local database: ${JSON.stringify(rows)}`);
        await sleep(50);
      }
    });

    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        await openGeneral(app);
        assert.equal(await app.execute(composerValue), draft);
      } finally {
        for (const account of ['zentrova-one:accessToken', 'zentrova-one:refreshToken'])
          await app.invoke('delete_secure_token', { service: 'zentrova-one', account });
      }
    });
  });
});
