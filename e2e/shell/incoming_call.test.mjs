// An incoming call answered in the app: Mona, in the browser client in headless Chromium, calls
// Mike from their direct message; the app shows Mike's ringing screen and sends a system
// notification; Mike answers, and the call carries sound both ways through the shell's native
// WebRTC layer (the harness's microphone tone reaches Chromium, Chromium's beeps play from the
// app); the app's camera (the synthetic camera's bars) reaches Chromium and Chromium's camera
// plays in the app's call room. The test prints how long the ring took to show and the answer to
// connect (docs/performance.md, calls).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, it } from 'node:test';
import { playedLoudness, until } from './call_steps.mjs';
import { freshEnv } from './launch_env.mjs';
import { forgetSession, members, screenshot, serverForSuite, signInThroughCard } from './road_steps.mjs';
import { BrowserMember, callState, clickIn, feedMicrophone, pageClock, serveWebClient, startPageClock, watchNotifications } from './ring_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'incoming_call';

// A remote tile's picture as the app's page shows it: the size its video decoded and a sum over its pixels.
const REMOTE_PICTURE = `
  const video = [...document.querySelectorAll('[data-testid^="tile-"]:not([data-testid="tile-self"]) video')].find((v) => v.videoWidth > 0);
  if (!video) return null;
  const c = document.createElement('canvas');
  c.width = 64; c.height = 36;
  const g = c.getContext('2d');
  g.drawImage(video, 0, 0, 64, 36);
  const d = g.getImageData(0, 0, 64, 36).data;
  let sum = 0;
  for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
  return { width: video.videoWidth, height: video.videoHeight, sum };`;

// Chromium's picture in the app's call room, changing from one read to the next.
async function assertChromiumPictureInApp(app) {
  const picture = await until(() => app.execute(REMOTE_PICTURE), (p) => p !== null, 15_000);
  assert.ok(picture, "Chromium's picture does not reach the app's call room");
  const later = await until(() => app.execute(REMOTE_PICTURE), (p) => p && p.sum !== picture.sum, 5000);
  assert.ok(later && later.sum !== picture.sum, "Chromium's picture in the app does not keep changing");
}

describe('an incoming call in the shell', () => {
  const suite = serverForSuite();

  it('rings Mike with a notification, is answered, and carries sound and pictures both ways', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const web = await serveWebClient();
    const notifications = await watchNotifications();
    const stopFeeding = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic' };
    const output = fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a');
    // Mike signs in to the app while Mona signs in to the browser client.
    const [appStarted, monaStarted] = await Promise.allSettled([
      launchApp({ env, output }).then(async (app) => {
        await app.ready();
        await signInThroughCard(app, members.mike);
        return app;
      }),
      BrowserMember.open(web.url).then(async (mona) => {
        await mona.signIn(members.mona).catch(async (e) => {
          await mona.close();
          throw e;
        });
        return mona;
      }),
    ]);
    const app = appStarted.value;
    const mona = monaStarted.value;
    try {
      if (appStarted.status === 'rejected') throw appStarted.reason;
      if (monaStarted.status === 'rejected') throw monaStarted.reason;
      await startPageClock(app);

      // Mona calls from the direct message's header; the app rings, with a system notification.
      await mona.videoCall('Mike Member');
      await mona.page.getByTestId('outgoing-call').waitFor();
      await app.waitFor(
        `const ring = document.querySelector('[data-testid="incoming-call"]');
         return !!ring && ring.textContent.includes('Mona Manager') && ring.textContent.includes('is calling you');`,
        "Mike's ringing screen",
      );
      const notified = await until(() => notifications.calls(), (calls) => calls.some((c) => c.title === 'Incoming video call'), 5000);
      assert.deepEqual(
        notified.filter((c) => c.title === 'Incoming video call'),
        [{ app: 'Zentrova One', title: 'Incoming video call', body: 'Mona Manager is calling · Mike Member video call' }],
      );
      await screenshot(app, shots, '01-ringing');

      // Mike answers: both sides connect.
      await clickIn(app, '[aria-label="Answer call"]', 'the "Answer call" button');
      await app.waitFor(`return !document.querySelector('[data-testid="incoming-call"]')`, 'the ringing screen to close');
      await mona.page.getByTestId('outgoing-call').waitFor({ state: 'hidden' });
      const clock = await until(() => pageClock(app), (c) => c?.connected, 20_000);
      assert.ok(clock?.connected, `the app's call never connected: ${JSON.stringify(clock)}; ${await callState(app, server)}`);
      // Mona joined the call as she rang; the app's tracks reach her once Mike is in.
      const monaClock = await until(() => mona.clock(), (c) => c?.connected && c?.track, 10_000);
      assert.ok(monaClock?.connected && monaClock?.track, `Mona's call never connected or received a track: ${JSON.stringify(monaClock)}`);

      // The app's microphone tone and camera reach Chromium, decoded.
      const got = await until(() => mona.received(), (r) => r.videoFrames > 20 && r.audioEnergy > 0.01, 15_000);
      const why = async () => `${JSON.stringify(got)}; ${await callState(app, server)}`;
      assert.ok(got.videoFrames > 20, `Chromium decoded too few frames of the app's camera: ${await why()}`);
      assert.ok(got.audioEnergy > 0.01, `Chromium heard too little of the app's microphone: ${await why()}`);
      // Chromium's beeps play through the app's speakers (the harness's null sink).
      const loudness = await until(() => playedLoudness(1500), (l) => l > 0.005, 8000, 0);
      assert.ok(loudness > 0.005, `the app plays no sound of the call (${loudness})`);
      await assertChromiumPictureInApp(app);
      await screenshot(app, shots, '02-in-call');

      t.diagnostic(
        `ring to ringing screen ${clock.ringing - monaClock.rang} ms; answer to the app's call connected ${clock.connected - clock.answered} ms, to Chromium's first track of the app ${monaClock.track - clock.answered} ms`,
      );
    } finally {
      stopFeeding();
      notifications.stop();
      await mona?.close();
      if (app) {
        await forgetSession(app).catch(() => {});
        await app.close();
      }
      await web.close();
      fs.closeSync(output);
    }
  });
});
