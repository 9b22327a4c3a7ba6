// The main road in the real executable, as a new member walks it: first launch
// and splash, sign-in with an authenticator code, choosing an organisation,
// home, a channel and a message with a mention that a second member (signed in
// through Chromium) sees live and answers, quitting from the tray, and a
// relaunch that restores the session. Then: nothing secret was written where
// it should not be.
import assert from 'node:assert/strict';
import { closeSync, openSync, readFileSync } from 'node:fs';
import { describe, it } from 'node:test';
import { freshEnv, textOf } from './launch_env.mjs';
import { findSecrets, readTokens } from './secret_scan.mjs';
import { channelSteps } from './channel_steps.mjs';
import {
  appPidsUnder,
  exitRecordingBinary,
  forgetSession,
  landing,
  members,
  quitFromTray,
  screenshot,
  serverForSuite,
  signInThroughCard,
} from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'main_road';

// Opens the member menu and picks the organisation named `name`.
async function chooseOrganisation(app, name) {
  await app.waitFor(`return !!document.querySelector('[aria-label="Account menu"], [data-testid="workspace-member"]')`, 'the member menu');
  await app.execute(`document.querySelector('[data-testid="workspace-member"]').closest('button').dispatchEvent(
    new PointerEvent('pointerdown', { bubbles: true, button: 0, pointerType: 'mouse' }));`);
  await app.waitFor(
    `return [...document.querySelectorAll('[role="menuitem"]')].some((i) => i.textContent.trim() === ${JSON.stringify(name)})`,
    `"${name}" in the member menu`,
  );
  await app.execute(
    `[...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === arguments[0]).click();`,
    [name],
  );
  await app.waitFor(`return document.querySelector('[data-testid="workspace-organisation"]')?.textContent === ${JSON.stringify(name)}`, name);
}

describe('the main road', () => {
  const suite = serverForSuite();
  const env = freshEnv();
  const outputPath = `${env.XDG_CONFIG_HOME}.out.log`;
  let tokensSeen = [];
  let storageSeen = '';

  it('from the first launch to a relaunch that restores the session and the conversation', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const output = openSync(outputPath, 'a');
    const exit = exitRecordingBinary();
    const channel = channelSteps();
    try {
      const app = await launchApp({ env, binary: exit.binary, output });
      try {
        await app.ready();
        // The splash shows first, on its own, for a moment.
        await app.waitFor(`return !!document.querySelector('[data-testid="splash"]')`, 'the splash');
        await screenshot(app, shots, '01-splash');
        assert.deepEqual(await landing(app), { member: null, signInCard: true });
        await screenshot(app, shots, '02-sign-in');

        await signInThroughCard(app, members.mike, { beforeClick: () => screenshot(app, shots, '03-authenticator-code') });
        await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home');
        assert.equal(await textOf(app, 'workspace-organisation'), 'Acme Works');

        // Mike belongs to two organisations: he looks into Borealis, then works in Acme.
        await chooseOrganisation(app, 'Borealis Labs');
        await chooseOrganisation(app, 'Acme Works');
        await app.waitFor(`return !!document.querySelector('[data-testid="home-page"]')`, 'home of Acme');
        await screenshot(app, shots, '04-home');

        await channel.run(app, shots);

        tokensSeen = await readTokens(app);
        storageSeen = await app.execute(
          `const all = {}; for (const s of [localStorage, sessionStorage]) for (let i = 0; i < s.length; i++) all[s.key(i)] = s.getItem(s.key(i));
           return JSON.stringify(all);`,
        );
        const [pid] = appPidsUnder(app.driver.pid);
        assert.ok(pid, 'the app process');
        quitFromTray(pid);
        assert.equal(await exit.status(), 0, 'the app ends with status 0 after "Quit"');
      } finally {
        await app.close();
      }

      // Relaunch: the session comes back from the keyring, and the conversation with it.
      const again = await launchApp({ env, output });
      try {
        await again.ready();
        assert.deepEqual(await landing(again), { member: members.mike.name, signInCard: false });
        assert.equal(await textOf(again, 'workspace-organisation'), 'Acme Works');
        await screenshot(again, shots, '09-restored');
        await channel.afterRelaunch(again, shots);
        tokensSeen.push(...(await readTokens(again)));
      } finally {
        await forgetSession(again);
        await again.close();
      }
    } finally {
      closeSync(output);
      await channel.close();
    }
  });

  it('leaves no session token in the local database, web storage or what the app printed', async () => {
    assert.ok(tokensSeen.length >= 2, 'the run saw the session tokens');
    // The scan itself finds a token where one is.
    assert.equal(findSecrets(tokensSeen, { texts: { planted: `x${tokensSeen[0]}x` } }).length > 0, true);
    const found = findSecrets(tokensSeen, {
      // the app's configuration folder (its local database), its instance folder, and WebKit's data and cache
      files: [env.XDG_CONFIG_HOME, env.ZENTROVA_ONE_INSTANCE_DIR, process.env.XDG_DATA_HOME, process.env.XDG_CACHE_HOME].filter(Boolean),
      texts: { 'web storage': storageSeen, 'what the app printed': readFileSync(outputPath, 'utf8') },
    });
    assert.deepEqual(found, []);
  });
});
