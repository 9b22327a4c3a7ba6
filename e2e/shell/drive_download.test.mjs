// Downloading a drive file inside the app: the member opens the file on the drive page and presses
// "Download"; the shell's save dialog (answered by the test) names a folder, and the shell streams
// the file there. The saved file must hold exactly the bytes the drive keeps.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { freshEnv, sleep, withRunningApp } from './launch_env.mjs';
import { ACME, forgetSession, landing, members, screenshot, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';
import { click, element } from './channel_steps.mjs';

// Puts a file in the member's My Drive through the service, as another device of theirs would.
async function uploadToMyDrive(baseUrl, accessToken, name, bytes) {
  const form = new FormData();
  form.append('file', new Blob([bytes], { type: 'application/octet-stream' }), name);
  const res = await fetch(`${baseUrl}/files/upload`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME },
    body: form,
  });
  if (res.status !== 201) assert.fail(`upload: ${res.status} ${await res.text()}`);
  return res.json();
}

async function waitForFile(file, size) {
  for (let i = 0; i < 300; i++) {
    if (existsSync(file) && readFileSync(file).length === size) return readFileSync(file);
    await sleep(50);
  }
  return existsSync(file) ? readFileSync(file) : null;
}

describe('a drive file downloaded inside the app', () => {
  const suite = serverForSuite();

  it('is saved where the member chose, with the bytes the drive holds', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const saveDir = mkdtempSync(path.join(os.tmpdir(), 'zo-drive-save-'));
    const env = { ...freshEnv(), ZENTROVA_ONE_TEST_DIALOG: `dir:${saveDir}` };
    // Every byte value, then random bytes past several of the shell's 64 KiB stream chunks.
    const bytes = Buffer.concat([Buffer.from(Array.from({ length: 256 }, (_, i) => i)), randomBytes(600 * 1024 + 13)]);
    const name = 'Bilanz März 2026 (final).bin';

    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        assert.equal((await landing(app)).signInCard, true);
        await signInThroughCard(app, members.mike);
        const token = await app.invoke('get_secure_token', { service: 'zentrova-one', account: 'zentrova-one:accessToken' });
        assert.equal(typeof token.ok, 'string', 'the app keeps its access token in the secure store');
        await uploadToMyDrive(server.direct, token.ok, name, bytes);

        const drive = await element(
          app,
          `return [...(document.querySelector('nav[aria-label="Navigation"]')?.querySelectorAll('button, a') ?? [])]
             .find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim() === 'Drive') ?? null;`,
          [],
          'the Drive entry of the navigation',
        );
        await click(app, drive);
        const card = await element(
          app,
          `return [...document.querySelectorAll('[data-node]')].find((n) => n.textContent.includes(arguments[0])) ?? null;`,
          [name],
          `the card of "${name}"`,
        );
        await click(app, card);
        const download = await element(
          app,
          `const panel = document.querySelector('aside[aria-label="File details"], [role="complementary"][aria-label="File details"]');
           return [...(panel?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === 'Download' && !b.disabled) ?? null;`,
          [],
          'the Download button of the details panel',
        );
        await click(app, download);

        const saved = await waitForFile(path.join(saveDir, name), bytes.length);
        assert.deepEqual(readdirSync(saveDir), [name], 'the file alone, under its own name, with no temporary left behind');
        assert.ok(saved, 'no file was saved');
        assert.ok(saved.equals(bytes), `the saved file (${saved.length} bytes) differs from the ${bytes.length} bytes uploaded`);
        await app.waitFor(
          `return [...document.querySelectorAll('li, [role="status"]')].some((e) => e.textContent.includes(${JSON.stringify(path.join(saveDir, name))}))`,
          'the toast naming where the file was saved',
        );
        await screenshot(app, 'drive', 'downloaded');
      } finally {
        await forgetSession(app);
      }
    });
  });
});
