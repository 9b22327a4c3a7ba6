// A draft typed in a channel inside the shell is still there after the app is quit and started
// again: the page's origin changes at every launch, so the draft must come from the local database.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { openChannelInApp } from './channel_steps.mjs';
import { freshEnv, sleep, typeInto, withRunningApp } from './launch_env.mjs';
import { forgetSession, members, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const member = members.mike;

const composerValue = `return document.querySelector('[aria-label="Message text"]')?.value ?? null;`;

// Opens #general from the navigation, as a member would, and waits for its composer.
async function openGeneral(app) {
  await app.waitFor(`return !!document.querySelector('[data-testid="workspace-member"]')`, 'the workspace');
  await openChannelInApp(app, 'general');
  await app.waitFor(`return !!document.querySelector('[aria-label="Message text"]')`, 'the composer');
}

describe('a draft inside the shell', () => {
  const suite = serverForSuite();

  it('is there after the app restarts', async (t) => {
    await suite.fresh();
    const env = freshEnv();
    const draft = `Half a thought, kept across restarts ${Date.now()}`;

    await withRunningApp(launchApp, { env }, async (app) => {
      await app.waitFor(`return !!document.querySelector('[data-testid="sign-in-card"]')`, 'the sign-in card');
      await signInThroughCard(app, member);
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
        await forgetSession(app);
      }
    });
  });
});
