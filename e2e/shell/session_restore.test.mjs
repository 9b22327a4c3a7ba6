// Signing in through the shell against the development server, then quitting
// and relaunching: the session comes back from the keyring, without the
// sign-in card.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { freshEnv, sleep, textOf, withRunningApp } from './launch_env.mjs';
import { forgetSession, GENERAL as general, landing, members, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchAgain, launchApp } from './webdriver.mjs';

const welcome = '5e1d0001-0000-4000-8000-00000000a001';
const member = members.mike;

describe('a signed-in session', () => {
  const suite = serverForSuite();

  it('is restored from the keyring after a quit and a relaunch', async (t) => {
    await suite.fresh();
    const env = freshEnv();

    await withRunningApp(launchApp, { env }, async (app) => {
      const first = await landing(app);
      assert.deepEqual(first, { member: null, signInCard: true });
      await signInThroughCard(app, member);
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
        await forgetSession(app);
      }
    });
  });
});
