// Desktop services that outlive a launch: the secure-token store keeps a
// token in the session's keyring across a quit and a relaunch.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { describe, it } from 'node:test';
import { freshEnv, withRunningApp } from './launch_env.mjs';
import { launchApp } from './webdriver.mjs';

// 5000 bytes of UTF-8 mixing one-, two-, three- and four-byte characters.
function longToken() {
  const token = 'aé€🔑'.repeat(500) + 'x'.repeat(5000 - 10 * 500);
  assert.equal(Buffer.byteLength(token, 'utf8'), 5000);
  return token;
}

describe('the secure-token store', () => {
  it('gives back after a relaunch the token stored before quitting', async () => {
    const env = freshEnv();
    const key = { service: 'zentrova-one-e2e', account: `relaunch-${randomUUID()}` };
    const token = longToken();

    await withRunningApp(launchApp, { env }, async (app) => {
      assert.deepEqual(await app.invoke('store_secure_token', { ...key, token }), { ok: null });
      // A store without a token is refused and keeps the stored one.
      assert.deepEqual(await app.invoke('store_secure_token', key), {
        err: 'invalid args `token` for command `store_secure_token`: command store_secure_token missing required key token',
      });
    });
    await withRunningApp(launchApp, { env }, async (app) => {
      try {
        assert.deepEqual(await app.invoke('get_secure_token', key), { ok: token });
      } finally {
        await app.invoke('delete_secure_token', key);
      }
      assert.deepEqual(await app.invoke('get_secure_token', key), { ok: null });
    });
  });
});
