// Faults the server injects while a member writes in a channel: a refusal
// (500), rate limiting (429 with Retry-After), a dropped connection and an
// expired token. The member sees a readable message or nothing, and every
// message ends stored exactly once, in the order written.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { KEY, openChannelInApp, typeInComposer } from './channel_steps.mjs';
import { freshEnv, sleep } from './launch_env.mjs';
import {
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

const composerText = (app) => app.execute(`return document.querySelector('[aria-label="Message text"]')?.textContent ?? ''`);
const pageText = (app) => app.execute('return document.body.innerText');

async function storedContents(server, texts) {
  const reader = await signInDirect(server.direct, members.mona);
  return (await channelMessages(server.direct, reader)).map((m) => m.content).filter((c) => texts.includes(c));
}

async function waitStored(server, texts) {
  let stored = [];
  for (let i = 0; i < 150; i++) {
    stored = await storedContents(server, texts);
    if (texts.every((t) => stored.includes(t))) break;
    await sleep(200);
  }
  return stored;
}

describe('faults during the main road', () => {
  const suite = serverForSuite();

  it('loses and duplicates nothing through a 500, a 429, a dropped connection and an expired token', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const app = await launchApp({ env: freshEnv() });
    const texts = ['Refused then resent', 'Rate limited', 'Through a dropped connection', 'After the token expired'];
    try {
      await app.ready();
      await landing(app);
      await signInThroughCard(app, members.mike);
      await openChannelInApp(app, 'general');

      // 500: the member is told in words, and what was typed comes back to be sent again.
      await server.control('faults', { path: '/messages', method: 'POST', status: 500, times: 1 });
      await typeInComposer(app, texts[0] + KEY.enter);
      await app.waitFor(`return document.querySelector('[aria-label="Message text"]')?.textContent.includes(${JSON.stringify(texts[0])})`, 'the text back in the composer');
      const shown = await pageText(app);
      assert.doesNotMatch(shown, /Injected status|INJECTED|\b500\b/, 'no raw server error on screen');
      await screenshot(app, 'faults', 'refused-500');
      await typeInComposer(app, KEY.enter);
      await app.waitFor(`return !document.querySelector('[aria-label="Message text"]')?.textContent.trim()`, 'the composer emptied');

      // 429 with Retry-After: stored once, or handed back like a refusal; never twice.
      await server.control('faults', { path: '/messages', method: 'POST', status: 429, retryAfter: 1, times: 1 });
      await typeInComposer(app, texts[1] + KEY.enter);
      await sleep(2500);
      if ((await composerText(app)).includes(texts[1])) await typeInComposer(app, KEY.enter);

      // A dropped connection: the send never got an answer; it is queued (delivered on the next
      // connect, which the server forces here) or retried, and stored once either way.
      await server.control('faults', { path: '/messages', method: 'POST', drop: true, times: 1 });
      await typeInComposer(app, texts[2] + KEY.enter);
      await app.waitFor(`return [...document.querySelectorAll('[data-testid="message-item"]')].some((m) => m.textContent.includes(${JSON.stringify(texts[2])}))`, 'the message shown');
      await sleep(1000);
      await server.control('disconnect', { email: members.mike.email });

      // An expired token: the next call refreshes it and goes through.
      await server.control('expire-token', { email: members.mike.email });
      await sleep(1000);
      await app.waitFor(`return !document.body.textContent.includes('Sending when online')`, 'the queue delivered');
      await typeInComposer(app, texts[3] + KEY.enter);

      const stored = await waitStored(server, texts);
      assert.deepEqual(stored, texts, 'each message stored once, in the order written');
      assert.equal((await landing(app)).member, members.mike.name, 'still signed in');
      await screenshot(app, 'faults', 'after-faults');
    } finally {
      await forgetSession(app);
      await app.close();
    }
  });
});
