// The conversation part of the main road: the member in the app opens a
// channel and writes a message with a mention; a second member, signed in to
// the same built client in Chromium, sees it live and answers; the answer
// arrives in the app. Also the channel steps the offline files use.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import net from 'node:net';
import path from 'node:path';
import { sleep } from './launch_env.mjs';
import { browserContextOptions, members, root, screenshot, totpCode } from './road_steps.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
export const KEY = { tab: '\uE004', enter: '\uE007' };
let PREVIEW_PORT = 0;

async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  await new Promise((r) => server.close(r));
  return port;
}

// Waits up to 15 s for `script` to return an element, and answers its WebDriver id.
export async function element(app, script, args, what) {
  for (let i = 0; i < 300; i++) {
    const found = await app.execute(script, args);
    if (found && found[ELEMENT]) return found[ELEMENT];
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

export const click = async (app, id) => app.command('POST', `/element/${id}/click`, {});

// Opens the channel `name` from the navigation, as a member would.
export async function openChannelInApp(app, name) {
  const channels = await element(
    app,
    `return document.querySelector('nav[aria-label="Navigation"]')?.querySelector('button[aria-label="Channels"]')
       ?? [...(document.querySelector('nav[aria-label="Navigation"]')?.querySelectorAll('button') ?? [])].find((b) => b.textContent.trim() === 'Channels') ?? null;`,
    [],
    'the Channels button',
  );
  await click(app, channels);
  const row = await element(
    app,
    `const column = document.querySelector('[data-testid="channel-screen"] nav[aria-label="Channels"]');
     return [...(column?.querySelectorAll('button') ?? [])].find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim().startsWith(arguments[0])) ?? null;`,
    [name],
    `the channel "${name}"`,
  );
  await click(app, row);
  await app.waitFor(
    `return document.querySelector('[data-testid="channel-screen"] h1')?.textContent.trim() === ${JSON.stringify(name)}`,
    `the channel "${name}" on screen`,
  );
}

// The composer's text box.
export const composer = (app) =>
  element(app, `return document.querySelector('[aria-label="Message text"]');`, [], 'the composer');

// Types `keys` into the composer (WebDriver key codes allowed).
export async function typeInComposer(app, keys) {
  const box = await composer(app);
  await click(app, box);
  await app.command('POST', `/element/${box}/value`, { text: keys });
}

// Texts of the message rows on screen, in order.
export function messageTexts(app) {
  return app.execute(`return [...document.querySelectorAll('[data-testid="message-item"]')].map((m) => m.textContent);`);
}

export async function waitForMessage(app, text, what = `the message "${text}"`) {
  await app.waitFor(
    `return [...document.querySelectorAll('[data-testid="message-item"]')].some((m) => m.textContent.includes(${JSON.stringify(text)}))`,
    what,
  );
}

const QUESTION = 'Lunch at noon? @Mon';
const QUESTION_SHOWN = 'Lunch at noon? @Mona Manager';
const ANSWER = 'Noon works, see you there';

// Serves the built client (dist/) for Chromium on a free port of its own, so that files running
// side by side and the browser suite keep theirs.
async function startPreview() {
  PREVIEW_PORT = await freePort();
  const child = spawn(path.join(root, 'node_modules/.bin/vite'), ['preview', '--port', String(PREVIEW_PORT), '--strictPort'], {
    cwd: path.join(root, 'web'),
    detached: true,
    stdio: 'ignore',
  });
  for (let i = 0; i < 200; i++) {
    try {
      if ((await fetch(`http://localhost:${PREVIEW_PORT}/`)).ok) return child;
    } catch {}
    await sleep(100);
  }
  throw new Error('the preview of the built client did not come up');
}

async function signInChromium(page, who) {
  await page.goto(`http://localhost:${PREVIEW_PORT}/`);
  await page.getByTestId('sign-in-card').waitFor({ timeout: 20_000 });
  await page.getByLabel('Email').fill(who.email);
  await page.getByLabel('Password', { exact: true }).fill(who.password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByLabel('Authenticator code').fill(totpCode(who.totp));
  await page.getByRole('button', { name: 'Verify and sign in' }).click();
  await page.getByTestId('workspace-member').filter({ hasText: who.name }).waitFor({ timeout: 20_000 });
}

async function openChannelChromium(page, name) {
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Channels' }).click();
  await page.getByTestId('channel-screen').getByRole('navigation', { name: 'Channels' }).getByRole('button', { name }).click();
  await page.getByTestId('channel-screen').getByRole('heading', { level: 1, name }).waitFor();
}

export function channelSteps() {
  let preview = null;
  let browser = null;
  return {
    async run(app, shots) {
      preview = await startPreview();
      const { chromium } = await import('playwright-core');
      browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
      const mona = await (await browser.newContext(browserContextOptions({ viewport: { width: 1400, height: 900 } }))).newPage();
      await signInChromium(mona, members.mona);
      await openChannelChromium(mona, 'general');

      await openChannelInApp(app, 'general');
      await screenshot(app, shots, '05-channel');
      await typeInComposer(app, QUESTION);
      await app.waitFor(`return [...document.querySelectorAll('[role="option"]')].some((o) => o.textContent.includes('Mona Manager'))`, 'the mention list');
      await screenshot(app, shots, '06-mention');
      await typeInComposer(app, KEY.tab + KEY.enter);
      await waitForMessage(app, QUESTION_SHOWN);

      // Mona sees it live (no reload) and answers.
      await mona
        .getByTestId('message-item')
        .filter({ hasText: QUESTION_SHOWN })
        .waitFor({ timeout: 15_000 })
        .catch(async (error) => {
          await mona.screenshot({ path: path.join(root, 'test-results/shell', shots, 'failed-second-member.png') });
          await screenshot(app, shots, 'failed-app');
          throw error;
        });
      const box = mona.getByRole('textbox', { name: 'Message text' });
      await box.click();
      await box.pressSequentially(ANSWER);
      await mona.keyboard.press('Enter');
      await mona.getByTestId('message-item').filter({ hasText: ANSWER }).waitFor();
      await mona.screenshot({ path: path.join(root, 'test-results/shell', shots, '07-second-member-chromium.png') });

      await waitForMessage(app, ANSWER, 'the answer, live in the app');
      await screenshot(app, shots, '08-answer');
      const texts = await messageTexts(app);
      assert.equal(texts.filter((t) => t.includes(QUESTION_SHOWN)).length, 1);
      assert.equal(texts.filter((t) => t.includes(ANSWER)).length, 1);
    },
    async afterRelaunch(app, shots) {
      await openChannelInApp(app, 'general');
      await waitForMessage(app, ANSWER);
      const texts = await messageTexts(app);
      // After a relaunch the names of members may not be loaded yet: match the words around the mention.
      const question = texts.findIndex((t) => t.includes('Lunch at noon? @'));
      const answer = texts.findIndex((t) => t.includes(ANSWER));
      assert.ok(question >= 0 && answer > question, `both messages, in order: ${JSON.stringify(texts.slice(-4))}`);
      await screenshot(app, shots, '10-channel-after-relaunch');
    },
    async close() {
      await browser?.close().catch(() => {});
      if (preview) {
        const exited = once(preview, 'exit');
        try {
          process.kill(-preview.pid, 'SIGTERM');
        } catch {}
        await exited;
      }
    },
  };
}
