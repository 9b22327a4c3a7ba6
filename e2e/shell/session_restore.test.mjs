// Signing in through the shell against the development server, then quitting
// and relaunching: the session comes back from the keyring, without the
// sign-in card.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHmac } from 'node:crypto';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { freshEnv, press, sleep, textOf, typeInto, withRunningApp } from './launch_env.mjs';
import { launchAgain, launchApp } from './webdriver.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const api = 'http://localhost:3000';
const general = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';
const welcome = '5e1d0001-0000-4000-8000-00000000a001';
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

// Waits until the page shows either the workspace or the sign-in card (the splash first).
async function landing(app) {
  for (let i = 0; i < 400; i++) {
    const member = await textOf(app, 'workspace-member');
    const card = await textOf(app, 'sign-in-card');
    if (member !== null || card !== null) return { member, signInCard: card !== null };
    await sleep(50);
  }
  throw new Error('neither the workspace nor the sign-in card showed');
}

describe('a signed-in session', () => {
  let server = null;
  let taken = false;
  before(async () => {
    if (await healthy()) {
      taken = true;
      return;
    }
    server = spawn('npm', ['start', '-w', 'devserver'], {
      cwd: root,
      env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '3000' },
      detached: true,
      stdio: 'ignore',
    });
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

  it('is restored from the keyring after a quit and a relaunch', async (t) => {
    if (taken) return t.skip('port 3000 already serves another development server');
    await fetch(`${api}/__control/reset`, { method: 'POST' });
    const env = freshEnv();

    await withRunningApp(launchApp, { env }, async (app) => {
      const first = await landing(app);
      assert.deepEqual(first, { member: null, signInCard: true });
      await typeInto(app, 'Email', member.email);
      await typeInto(app, 'Password', member.password);
      await press(app, 'Sign in');
      await typeInto(app, 'Authenticator code', totpCode(member.totp));
      await press(app, 'Verify and sign in');
      await app.waitFor(`return document.querySelector('[data-testid="workspace-member"]')?.textContent === 'Mike Member'`, 'the workspace');
      assert.equal(await textOf(app, 'workspace-organisation'), 'Acme Works');
    });

    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        assert.deepEqual(await landing(app), { member: 'Mike Member', signInCard: false });
        assert.equal(await textOf(app, 'workspace-organisation'), 'Acme Works');
        await sleep(500);
        assert.equal(await textOf(app, 'sign-in-card'), null);

        // A link handed to a second launch opens its view in this window.
        assert.equal(await launchAgain([`zentrova-one://channel/${general}/message/${welcome}`], env), 0);
        await app.waitFor(`return document.querySelector('[data-testid="channel-screen"] h1')?.textContent.trim() === 'general'`, 'the channel view');
      } finally {
        // The keyring outlives this test within the harness: leave no session behind.
        for (const account of ['zentrova-one:accessToken', 'zentrova-one:refreshToken'])
          await app.invoke('delete_secure_token', { service: 'zentrova-one', account });
      }
    });
  });
});
