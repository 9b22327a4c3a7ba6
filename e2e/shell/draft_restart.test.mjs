// A draft typed in a channel inside the shell is still there after the app is quit and started
// again: the page's origin changes at every launch, so the draft must come from the local database.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { after, before, describe, it } from 'node:test';
import { freshEnv, press, sleep, typeInto, withRunningApp } from './launch_env.mjs';
import { api, members, portTaken, root, totpCode } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const member = members.mike;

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
    if (await portTaken()) {
      taken = true;
      return;
    }
    server = spawn('npm', ['start', '-w', 'devserver'], { cwd: root, env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '3000' }, detached: true, stdio: 'ignore' });
    for (let i = 0; i < 600 && !(await portTaken()); i++) await sleep(100);
    assert.ok(await portTaken(), 'the development server did not come up');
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
