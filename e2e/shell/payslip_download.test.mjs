// A payslip saved inside the app: Mike opens My Payroll and presses "Download" on his payslip. The
// shell's save dialog (answered by the test) is closed the first time: nothing is saved and the page
// does not say the payslip was downloaded. The second time it names a folder, and the shell writes
// the PDF the server made there.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { freshEnv, sleep, typeInto, withRunningApp } from './launch_env.mjs';
import { forgetSession, landing, members, screenshot, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';
import { click, element } from './channel_steps.mjs';

const firstSlipDownload = `const row = document.querySelector('[data-testid="my-payroll-page"] [data-testid="my-payslip-row"]');
  return [...(row?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === 'Download' && !b.disabled) ?? null;`;
const saysDownloaded = `return document.querySelector('[data-testid="my-payroll-page"]')?.textContent.includes('payslip downloaded.') ?? false`;

describe('a payslip downloaded inside the app', () => {
  const suite = serverForSuite();

  it('is saved only where the member chose, and said to be downloaded only then', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const saveDir = mkdtempSync(path.join(os.tmpdir(), 'zo-payslip-save-'));
    const answers = path.join(mkdtempSync(path.join(os.tmpdir(), 'zo-payslip-answers-')), 'answers');
    writeFileSync(answers, `cancel\ndir:${saveDir}\n`);
    const env = { ...freshEnv(), ZENTROVA_ONE_TEST_DIALOG: `file:${answers}` };

    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        assert.equal((await landing(app)).signInCard, true);
        await signInThroughCard(app, members.mike);
        await app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true }));`);
        await typeInto(app, 'Search messages, channels, files, tasks, members...', 'My Payroll');
        await app.waitFor(
          `const o = [...document.querySelectorAll('[data-testid="search-palette"] [role="option"]')].find((o) => o.textContent.includes('My Payroll'));
           if (o) o.click();
           return !!o;`,
          '"My Payroll" in the palette',
        );

        // The member closes the save dialog: nothing is written and nothing claims a download.
        await click(app, await element(app, firstSlipDownload, [], 'the Download button of the first payslip'));
        await element(app, firstSlipDownload, [], 'the Download button, ready again');
        await sleep(1_000);
        assert.deepEqual(readdirSync(saveDir), [], 'a closed dialog saves nothing');
        assert.equal(await app.execute(saysDownloaded), false, 'a closed dialog is not reported as a download');

        // The member names a folder: the PDF is there, and the page says so.
        await click(app, await element(app, firstSlipDownload, [], 'the Download button of the first payslip'));
        await app.waitFor(saysDownloaded, 'the page saying the payslip was downloaded');
        let saved = [];
        for (let i = 0; i < 100 && saved.length === 0; i++) {
          saved = readdirSync(saveDir);
          if (saved.length === 0) await sleep(50);
        }
        assert.equal(saved.length, 1, `one file saved, not ${JSON.stringify(saved)}`);
        assert.match(saved[0], /^payslip-[a-z]+-\d{4}\.pdf$/);
        const file = path.join(saveDir, saved[0]);
        assert.ok(existsSync(file));
        assert.equal(readFileSync(file).subarray(0, 5).toString('latin1'), '%PDF-', 'the saved file is the PDF the server made');
        await screenshot(app, 'payroll', 'payslip-downloaded');
      } finally {
        await forgetSession(app);
      }
    });
  });
});
