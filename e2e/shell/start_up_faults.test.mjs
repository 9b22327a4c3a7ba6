// Fatal start-up errors: the executable prints one line naming the fault and
// ends with status 101, before any window or tray item exists.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { freshEnv } from './launch_env.mjs';
import { appBinary } from './webdriver.mjs';

function launch(env) {
  const run = spawnSync(appBinary, [], { env: { ...process.env, ...env }, encoding: 'utf8', timeout: 30_000 });
  return { status: run.status, lines: run.stderr.split('\n').filter((l) => l.startsWith('zentrova-one: ')) };
}

describe('a start-up that cannot go on', () => {
  it('stops with status 101 and one line when no display can be opened', () => {
    const { status, lines } = launch({ ...freshEnv(), DISPLAY: '', WAYLAND_DISPLAY: '' });
    assert.equal(status, 101);
    assert.deepEqual(lines, ['zentrova-one: error while running the application: cannot open a display']);
  });

  it('stops with status 101 and one line when the single-instance guard cannot set up its folder', () => {
    const env = freshEnv();
    // The instance folder's place is taken by a plain file.
    writeFileSync(path.join(path.dirname(env.ZENTROVA_ONE_INSTANCE_DIR), 'instance'), 'not a folder');
    const { status, lines } = launch(env);
    assert.equal(status, 101);
    assert.deepEqual(lines, [
      `zentrova-one: error while running the application: plugin single-instance failed to initialize: ${env.ZENTROVA_ONE_INSTANCE_DIR} is not a directory`,
    ]);
  });
});
