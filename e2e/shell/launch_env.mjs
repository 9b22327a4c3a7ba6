// What the shell end-to-end files share: a private launch environment and the
// few page actions a person performs (typing into a labelled field, pressing
// a button), through the driver's element commands.
import { mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { WAIT_MS } from './webdriver.mjs';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Each launch environment gets its own instance socket directory and configuration folder;
// launching twice with the same one is a restart of the same installation.
export function freshEnv() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zo-shell-e2e-'));
  return { ZENTROVA_ONE_INSTANCE_DIR: path.join(dir, 'instance'), XDG_CONFIG_HOME: path.join(dir, 'config') };
}

// Launches, waits for the bridge, runs `fn`, and always quits the app.
export async function withRunningApp(launchApp, options, fn) {
  const app = await launchApp(options);
  try {
    await app.ready();
    return await fn(app);
  } finally {
    await app.close();
  }
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// The element a page script returns (or null), as a driver reference.
async function elementBy(app, script, args, what) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const found = await app.execute(script, args);
    if (found && found[ELEMENT]) return found[ELEMENT];
    if (Date.now() >= deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// Types `text` into the field whose label reads `label`.
export async function typeInto(app, label, text) {
  const id = await elementBy(
    app,
    `const [label] = arguments;
     const l = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === label);
     return l?.control ?? document.querySelector('[aria-label="' + label + '"]');`,
    [label],
    `the field "${label}"`,
  );
  await app.command('POST', `/element/${id}/clear`, {});
  await app.command('POST', `/element/${id}/value`, { text });
}

// Clicks the enabled button whose text reads `name`.
export async function press(app, name) {
  const id = await elementBy(
    app,
    `const [name] = arguments;
     return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === name && !b.disabled) ?? null;`,
    [name],
    `the button "${name}"`,
  );
  await app.command('POST', `/element/${id}/click`, {});
}

// The text of the element with `testId`, or null while there is none.
export function textOf(app, testId) {
  return app.execute(`return document.querySelector('[data-testid="' + arguments[0] + '"]')?.textContent ?? null;`, [testId]);
}
