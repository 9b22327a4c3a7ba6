// Signing in through the shell against the development server, then quitting
// and relaunching: the session comes back from the keyring, without the
// sign-in card.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { after, before, describe, it } from 'node:test';
import { freshEnv, press, sleep, textOf, typeInto, withRunningApp } from './launch_env.mjs';
import { api, GENERAL as general, landing, members, portTaken, root, totpCode } from './road_steps.mjs';
import { launchAgain, launchApp } from './webdriver.mjs';

const welcome = '5e1d0001-0000-4000-8000-00000000a001';
const member = members.mike;

describe('a signed-in session', () => {
  let server = null;
  let taken = false;
  before(async () => {
    if (await portTaken()) {
      taken = true;
      return;
    }
    server = spawn('npm', ['start', '-w', 'devserver'], {
      cwd: root,
      env: { ...process.env, ZO_TEST_CONTROL: '1', PORT: '3000' },
      detached: true,
      stdio: 'ignore',
    });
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
