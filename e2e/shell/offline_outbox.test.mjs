// Messages written while the server cannot be reached wait in the shell's
// local database and are delivered exactly once, in order, when it is back:
// across a page reload, and across a crash (SIGKILL) and a relaunch.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { KEY, messageTexts, openChannelInApp, typeInComposer, waitForMessage } from './channel_steps.mjs';
import { freshEnv, sleep } from './launch_env.mjs';
import {
  appPidsUnder,
  channelMessages,
  forgetSession,
  landing,
  members,
  screenshot,
  serverForSuite,
  signInDirect,
  signInThroughCard,
} from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const DB = 'sqlite:zentrova-one.db';

// The outbox rows in the app's database, oldest first.
async function queuedContents(app) {
  await app.invoke('plugin:sql|load', { db: DB });
  const rows = await app.invoke('plugin:sql|select', {
    db: DB,
    query: 'SELECT payload FROM offline_queue ORDER BY created_at, rowid',
    values: [],
  });
  assert.ok(rows.ok, `the outbox query: ${rows.err}`);
  return rows.ok.map((row) => JSON.parse(row.payload));
}

// Writes each text; each shows at once (the first of a group with "Sending when online…") and the status bar counts it.
async function writeOffline(app, texts) {
  for (const [i, text] of texts.entries()) {
    await typeInComposer(app, text + KEY.enter);
    await app
      .waitFor(
        `return [...document.querySelectorAll('[data-testid="message-item"]')].some((m) => m.textContent.includes(${JSON.stringify(text)}))
           && document.body.textContent.includes('Sending when online') && document.body.textContent.includes('${i + 1} pending')`,
        `"${text}" shown as pending`,
      )
      .catch(async (error) => {
        await screenshot(app, 'offline', 'failed-pending');
        throw error;
      });
  }
}

// Waits until the server holds every text, then checks each is there once, in order.
async function expectDeliveredOnce(server, texts) {
  const reader = await signInDirect(server.direct, members.mona);
  let contents = [];
  for (let i = 0; i < 300; i++) {
    contents = (await channelMessages(server.direct, reader)).map((m) => m.content);
    if (texts.every((t) => contents.includes(t))) break;
    await sleep(100);
  }
  assert.deepEqual(contents.filter((c) => texts.includes(c)), texts, 'each message once, in the order written');
}

describe('the offline outbox in the shell', () => {
  const suite = serverForSuite();

  it('keeps messages written while the server is unreachable across a reload and delivers them once, in order', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const texts = ['Written offline one', 'Written offline two'];
    const app = await launchApp({ env: freshEnv() });
    try {
      await app.ready();
      await landing(app);
      await signInThroughCard(app, members.mike);
      await openChannelInApp(app, 'general');

      await server.down();
      await writeOffline(app, texts);
      await screenshot(app, 'offline', 'pending');
      assert.deepEqual((await queuedContents(app)).map((p) => p.content), texts);
      assert.ok((await queuedContents(app)).every((p) => /^[0-9a-f-]{36}$/.test(p.clientMessageId)), 'each keeps its client id');

      await app.execute('location.reload()');
      await sleep(500);
      await app.ready();
      assert.deepEqual((await queuedContents(app)).map((p) => p.content), texts, 'the queue survives the reload');

      await server.up();
      assert.equal((await landing(app)).member, members.mike.name);
      await expectDeliveredOnce(server, texts);
      for (let i = 0; i < 100 && (await queuedContents(app)).length; i++) await sleep(100);
      assert.deepEqual(await queuedContents(app), [], 'the queue is empty once delivered');

      await openChannelInApp(app, 'general');
      await waitForMessage(app, texts[1]);
      const shown = (await messageTexts(app)).filter((m) => texts.some((t) => m.includes(t)));
      assert.equal(shown.length, 2, 'each shown once');
      assert.ok(shown.every((m) => !m.includes('Sending when online')), 'no pending copy left');
    } finally {
      await forgetSession(app);
      await app.close();
    }
  });

  it('delivers three messages written offline once, in order, after the app was killed and relaunched', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const texts = ['Before the crash one', 'Before the crash two', 'Before the crash three'];
    const env = freshEnv();
    const app = await launchApp({ env });
    try {
      await app.ready();
      await landing(app);
      await signInThroughCard(app, members.adam);
      await openChannelInApp(app, 'general');
      await server.down();
      await writeOffline(app, texts);
      assert.deepEqual((await queuedContents(app)).map((p) => p.content), texts);
      const [pid] = appPidsUnder(app.driver.pid);
      assert.ok(pid, 'the app process');
      process.kill(pid, 'SIGKILL');
    } finally {
      await app.close();
    }

    await server.up();
    const again = await launchApp({ env });
    try {
      await again.ready();
      assert.equal((await landing(again)).member, members.adam.name, 'the session is restored');
      await expectDeliveredOnce(server, texts);
      for (let i = 0; i < 100 && (await queuedContents(again)).length; i++) await sleep(100);
      assert.deepEqual(await queuedContents(again), []);
      await openChannelInApp(again, 'general');
      await waitForMessage(again, texts[2]);
      const shown = (await messageTexts(again)).filter((m) => texts.some((t) => m.includes(t)));
      assert.deepEqual(shown.map((m) => texts.findIndex((t) => m.includes(t))), [0, 1, 2]);
      await screenshot(again, 'offline', 'after-crash-delivered');
    } finally {
      await forgetSession(again);
      await again.close();
    }
  });
});
