// The page's one database and a Quit that always quits: the SQL plug-in opens the app's
// database and refuses every other name (no file appears in the configuration folder), and
// Quit, from the page or the tray, ends the app within 2 s while the real save dialog is open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { freshEnv, sleep, withRunningApp } from './launch_env.mjs';
import { appPidsUnder, exitRecordingBinary, trayQuit } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const IDENTIFIER = 'com.morlenix.zentrovaone';

describe("the page's database", () => {
  it('loads the app database and refuses any other name, creating no file', async () => {
    const env = freshEnv();
    await withRunningApp(launchApp, { env }, async (app) => {
      assert.deepEqual(await app.invoke('plugin:sql|load', { db: 'sqlite:zentrova-one.db' }), { ok: 'sqlite:zentrova-one.db' });
      for (const db of ['sqlite:other.db', 'sqlite:.hidden', 'sqlite:%2e%2e', 'sqlite:zentrova-one.db-journal']) {
        const got = await app.invoke('plugin:sql|load', { db });
        assert.equal(got.err, `database ${db} is not available: the app's database is sqlite:zentrova-one.db`, db);
      }
      const selected = await app.invoke('plugin:sql|select', { db: 'sqlite:zentrova-one.db', query: 'SELECT count(*) AS n FROM cache', values: [] });
      assert.deepEqual(selected, { ok: [{ n: 0 }] });
      assert.deepEqual(readdirSync(path.join(env.XDG_CONFIG_HOME, IDENTIFIER)), ['zentrova-one.db']);
    });
  });
});

// The titles of the X windows now shown.
function windowTitles() {
  try {
    return execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  } catch {
    return '';
  }
}

// The process ids of the children of `pid` (the WebKit web and network processes of the app).
function childrenOf(pid) {
  try {
    return execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number);
  } catch {
    return [];
  }
}
// Running, not only a zombie waiting for its parent to collect its status.
function alive(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

describe('Quit with the save dialog open', () => {
  for (const way of ['plugin:process|exit', 'the tray']) {
    it(`ends the app with status 0 within 2 s (${way})`, async () => {
      const exit = exitRecordingBinary();
      // No scripted answers: the real GTK save dialog opens.
      const env = freshEnv();
      const app = await launchApp({ env, binary: exit.binary });
      try {
        await app.ready();
        const [pid] = appPidsUnder(app.driver.pid);
        assert.ok(pid, 'the app process');
        // With the dialog open the driver's scripts no longer answer: the page asks for its own
        // exit at a time set beforehand, by which the dialog is open.
        const exitAt = await app.execute(`const [byPage] = arguments;
          const bridge = window.__ZENTROVA_ONE__;
          bridge.invoke('download_file', { url: 'http://127.0.0.1:9/report.pdf', fileName: 'report.pdf' }).then(() => {}, () => {});
          const at = Date.now() + 6000;
          if (byPage) setTimeout(() => bridge.invoke('plugin:process|exit', { code: 0 }), at - Date.now());
          return at;`, [way === 'plugin:process|exit']);
        while (Date.now() < exitAt && !windowTitles().includes('"Save File"')) await sleep(50);
        assert.ok(windowTitles().includes('"Save File"') && Date.now() < exitAt - 200, 'the save dialog is open before Quit');
        const helpers = childrenOf(pid);
        assert.ok(helpers.length > 0, 'the WebKit processes');
        // The tray's menu is found beforehand and the click alone is timed.
        const quit = way === 'the tray' ? trayQuit(pid) : () => {};
        while (Date.now() < exitAt) await sleep(10);
        quit();
        while (Date.now() - exitAt < 10000 && [pid, ...helpers].some(alive)) await sleep(20);
        const took = Date.now() - exitAt;
        assert.deepEqual([pid, ...helpers].filter(alive), [], `no process of the app is left ${took} ms after Quit`);
        assert.equal(await exit.status(5000), 0, 'the exit status');
        assert.ok(took < 2000, `the app ended ${took} ms after Quit`);
      } finally {
        await app.close();
      }
    });
  }
});
