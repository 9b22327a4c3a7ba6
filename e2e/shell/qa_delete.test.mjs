// Deleting a bug inside the app: the bug detail asks in the app's own dialog (the shell's web view
// never shows window.confirm). The test's scripted dialog declines first, then accepts: a declined
// question leaves the bug, an accepted one deletes it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { freshEnv, withRunningApp } from './launch_env.mjs';
import { forgetSession, landing, screenshot, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';
import { click, element } from './channel_steps.mjs';

const olivia = { email: 'olivia.owner@acme.test', password: 'Owner-Acme-2026!', totp: '5KYB7NDPTPB3OBFWOS6Y5KYB7NDPTPB3', name: 'Olivia Owner' };
const BUG = 'Login button does nothing on Safari';
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

const rowOfBug = `return [...document.querySelectorAll('tr, [role="row"]')].find((r) => r.textContent.includes(arguments[0]) && r.getClientRects().length > 0) ?? null;`;

async function chooseDeleteBug(app) {
  const actions = await element(app, `return document.querySelector('[role="dialog"] [aria-label="Bug actions"]');`, [], 'the bug actions menu');
  await click(app, actions);
  const item = await element(
    app,
    `return [...document.querySelectorAll('[role="menuitem"]')].find((m) => m.textContent.trim() === 'Delete bug') ?? null;`,
    [],
    'the "Delete bug" menu item',
  );
  await click(app, item);
}

describe('a bug deleted inside the app', () => {
  const suite = serverForSuite();

  it('is asked about in the app dialog: declined it stays, accepted it goes', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const env = { ...freshEnv(), ZENTROVA_DIALOG_SCRIPT: 'decline,accept' };
    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        assert.equal((await landing(app)).signInCard, true);
        await signInThroughCard(app, olivia);
        const qa = await element(
          app,
          `return [...(document.querySelector('nav[aria-label="Navigation"]')?.querySelectorAll('button, a') ?? [])]
             .find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim() === 'QA' && b.getClientRects().length > 0) ?? null;`,
          [],
          'the QA entry of the navigation',
        );
        // The navigation entry and the table row answer a plain click; WebDriver may find them scrolled away.
        await app.execute('arguments[0].click()', [{ [ELEMENT]: qa }]);
        await app.execute('arguments[0].click()', [{ [ELEMENT]: await element(app, rowOfBug, [BUG], `the row of "${BUG}"`) }]);
        await element(app, `return document.querySelector('[role="dialog"] [aria-label="Bug actions"]');`, [], 'the bug detail');

        await chooseDeleteBug(app);
        // Declined: the detail and the bug stay.
        await new Promise((resolve) => setTimeout(resolve, 1_000));
        await element(app, `return document.querySelector('[role="dialog"] [aria-label="Bug actions"]');`, [], 'the bug detail, still open');

        await chooseDeleteBug(app);
        await app.waitFor(`return !document.querySelector('[role="dialog"] [aria-label="Bug actions"]')`, 'the detail to close');
        await app.waitFor(
          `return ![...document.querySelectorAll('tr, [role="row"]')].some((r) => r.textContent.includes(${JSON.stringify(BUG)}))`,
          'the bug to leave the list',
        );
        await screenshot(app, 'qa', 'bug-deleted');
      } finally {
        await forgetSession(app);
      }
    });
  });
});
