// A meeting recording played inside the app: a short VP8 video is filed under a meeting, as the
// host's recorder files it; the member opens Meetings, then Recordings, and presses "Play". The
// player must stream it from the file store's signed address (which the page policy admits for
// media) and actually play: pictures decoded and the play position moving.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { click, element } from './channel_steps.mjs';
import { freshEnv, withRunningApp } from './launch_env.mjs';
import { ACME, api, forgetSession, landing, members, screenshot, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

// Three seconds of test pattern in a WebM file, made with the GStreamer the shell itself uses.
function testRecording() {
  const file = path.join(mkdtempSync(path.join(os.tmpdir(), 'zo-recording-')), 'meeting-recording.webm');
  execFileSync('gst-launch-1.0', ['-q', 'videotestsrc', 'num-buffers=45', '!', 'video/x-raw,width=320,height=240,framerate=15/1', '!', 'vp8enc', '!', 'webmmux', '!', 'filesink', `location=${file}`]);
  return readFileSync(file);
}

async function fileUnderMeeting(baseUrl, accessToken, meetingId, name, bytes) {
  const form = new FormData();
  form.append('file', new Blob([bytes], { type: 'video/webm' }), name);
  form.append('resourceType', 'meeting');
  form.append('resourceId', meetingId);
  const res = await fetch(`${baseUrl}/files/upload`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME },
    body: form,
  });
  if (res.status !== 201) assert.fail(`upload: ${res.status} ${await res.text()}`);
  return res.json();
}

async function meetingOf(baseUrl, accessToken, title) {
  const res = await fetch(`${baseUrl}/meetings`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
    body: JSON.stringify({ title }),
  });
  if (!res.ok) assert.fail(`meeting: ${res.status} ${await res.text()}`);
  return (await res.json()).id;
}

const button = (app, scope, label, what) =>
  element(
    app,
    `return [...(${scope}?.querySelectorAll('button, [role="tab"], a') ?? [])].find((b) => (b.getAttribute('aria-label') ?? b.textContent).trim() === arguments[0]) ?? null;`,
    [label],
    what,
  );

describe('a meeting recording inside the app', () => {
  const suite = serverForSuite();

  it('plays from the file store, streamed, in the recordings player', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const bytes = testRecording();
    await withRunningApp(launchApp, { env: freshEnv() }, async (app) => {
      try {
        assert.equal((await landing(app)).signInCard, true);
        await signInThroughCard(app, members.mike);
        const token = await app.invoke('get_secure_token', { service: 'zentrova-one', account: 'zentrova-one:accessToken' });
        const meetingId = await meetingOf(server.direct, token.ok, 'Quarterly review');
        await fileUnderMeeting(server.direct, token.ok, meetingId, 'meeting-recording-2026-01-02-10-00-00.webm', bytes);

        await click(app, await button(app, `document.querySelector('nav[aria-label="Navigation"]')`, 'Meetings', 'the Meetings entry of the navigation'));
        await click(app, await button(app, 'document', 'Recordings', 'the Recordings tab'));
        await click(app, await button(app, `document.querySelector('[data-testid="recordings-list"]')`, 'Play', 'the Play button of the recording'));

        await app.waitFor(
          `const v = document.querySelector('[data-testid="recording-video"]');
           return !!v && v.readyState >= 2 && v.videoWidth === 320 && v.currentTime > 0.5;`,
          'the recording playing (pictures decoded, the position past half a second)',
        );
        const src = await app.execute(`return document.querySelector('[data-testid="recording-video"]').currentSrc;`);
        assert.ok(src.startsWith(`${api}/storage/files/`), `played from ${src}, not from the file store`);
        await screenshot(app, 'recordings', 'playing');
      } finally {
        await forgetSession(app);
      }
    });
  });
});
