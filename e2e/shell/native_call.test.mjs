// A call inside the real shell: Mike joins a meeting in the app, Mona joins it
// in headless Chromium with made-up devices, and the media relay of the
// development server carries audio and video both ways through the shell's
// native WebRTC layer. The app sends the harness's microphone (the pipe source,
// fed a tone here) and, with the synthetic camera, test bars; Chromium sends
// its made-up camera and beeps. Each side's media must keep flowing, muting
// stops the app's sound, the call comes back after the app's relay socket
// drops, and quitting the app in the middle of the call leaves none of its
// sound streams behind.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, it } from 'node:test';
import { ChromiumMember, growth, meetingOf, openMeeting, plainMemberId, playedLoudness, soundStreamsOf, until } from './call_steps.mjs';
import { freshEnv, press, sleep } from './launch_env.mjs';
import { appPidsUnder, exitRecordingBinary, forgetSession, members, quitFromTray, screenshot, serverForSuite, signInDirect, signInThroughCard } from './road_steps.mjs';
import { feedMicrophone } from './ring_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'native_call';

const FRAMES = 'return window.__frames';

// The remote tile's picture: its size, whether it plays, and a digest of its pixels (a picture that
// moves changes the digest).
const REMOTE_TILE = `const v = document.querySelector('[data-testid="call-room"] [data-testid^="tile-"]:not([data-testid="tile-self"]) video');
  if (!v) return null;
  const picture = { width: v.videoWidth, height: v.videoHeight, readyState: v.readyState, paused: v.paused, digest: null };
  if (!v.videoWidth) return picture;
  const c = document.createElement('canvas');
  c.width = 64;
  c.height = 36;
  const ctx = c.getContext('2d');
  ctx.drawImage(v, 0, 0, 64, 36);
  let h = 0;
  for (const b of ctx.getImageData(0, 0, 64, 36).data) h = (h * 31 + b) >>> 0;
  picture.digest = h;
  return picture;`;

// Clicks the call control named `label` (the controls are icons with a name).
async function pressLabel(app, label) {
  const clicked = await until(
    () => app.execute(`const b = [...document.querySelectorAll('button')].find((b) => b.getAttribute('aria-label') === arguments[0] && !b.disabled); b?.click(); return !!b;`, [label]),
    (ok) => ok,
    5000,
  );
  assert.ok(clicked, `the control "${label}"`);
}

// The relay client's trail in the app's local database, for a failure's message.
const trail = (app) =>
  app
    .invoke('plugin:sql|select', { db: 'sqlite:zentrova-one.db', query: 'SELECT event, detail FROM sfu_debug ORDER BY id', values: [] })
    .then((r) => (r.ok ?? []).map((row) => `${row.event} ${row.detail ?? ''}`.slice(0, 160)))
    .catch(() => []);

describe('a call in the shell', () => {
  const suite = serverForSuite();

  it('carries audio and video both ways with a member in Chromium, mutes, comes back after a dropped relay socket, and quits cleanly mid-call', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const mona = await signInDirect(server.direct, members.mona);
    const meetingId = await meetingOf(mona, 'Native call', [await plainMemberId(mona)]);

    const stopFeeding = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic' };
    const output = fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a');
    const exit = exitRecordingBinary();
    // Chromium's member is in the room while the app starts.
    const joining = ChromiumMember.join({ tokens: mona, meetingId, name: 'Mona Manager' });
    joining.catch(() => undefined);
    let chromiumMember = null;
    let quit = false;
    const app = await launchApp({ env, binary: exit.binary, output });
    try {
      await app.ready();
      await signInThroughCard(app, members.mike);
      await openMeeting(app, 'Native call');
      // The synthetic camera shows in the prejoin before joining.
      await app.waitFor(`return [...document.querySelectorAll('[data-testid="prejoin"] video')].some((v) => v.videoWidth > 0)`, 'the camera in the prejoin');
      // The native layer's frames as the app's page receives them (the call room draws them into the tile's canvas).
      await app.execute(`window.__frames = { count: 0, width: 0, height: 0 };
        window.__ZENTROVA_ONE__.listen('rtc-event', (e) => {
          const p = e?.payload;
          if (p?.type !== 'frame') return;
          Object.assign(window.__frames, { count: window.__frames.count + 1, width: p.width, height: p.height });
        });`);
      await press(app, 'Join Now');
      await app.waitFor(`return !!document.querySelector('[data-testid="call-room"]')`, 'the call room');
      chromiumMember = await joining;

      // Chromium's picture reaches the app's page, decoded at its size, and keeps coming. The relay
      // starts with the middle layer and the app asks for the full one once its tile is laid out.
      const first = await until(() => app.execute(FRAMES), (f) => f.count > 10 && f.width === 640, 20_000);
      assert.ok(first.count > 10, `${first.count} frames of Chromium's camera reached the app's page; the app's relay trail: ${JSON.stringify(await trail(app))}; the relay: ${JSON.stringify(await server.control('relay', undefined, 'GET').catch(() => null))}`);
      assert.deepEqual([first.width, first.height], [640, 360]);
      const more = (await app.execute(FRAMES)).count;
      await sleep(1000);
      assert.ok((await app.execute(FRAMES)).count - more > 5, 'Chromium\'s picture stops reaching the app');
      // And it plays in Mona's tile: the video has her picture's size, and the picture moves.
      const tile = await until(() => app.execute(REMOTE_TILE), (p) => p?.width === 640 && !p.paused, 10_000);
      assert.ok(tile?.width > 0 && !tile.paused, `Mona's tile shows no picture: ${JSON.stringify(tile)}`);
      assert.deepEqual([tile.width, tile.height], [640, 360]);
      const moved = await until(() => app.execute(REMOTE_TILE), (p) => p?.digest !== tile.digest, 5000);
      assert.notEqual(moved?.digest, tile.digest, `the picture in Mona's tile does not change: ${JSON.stringify(moved)}`);

      // The app's camera and microphone reach Chromium, decoded.
      const got = await until(() => chromiumMember.received(), (r) => r.videoFrames > 20 && r.audioEnergy > 0.01, 15_000);
      assert.ok(got.videoFrames > 20, `Chromium decoded ${got.videoFrames} frames of the app's camera; the app's relay trail: ${JSON.stringify(await trail(app))}`);
      const frames = async () => (await chromiumMember.received()).videoFrames;
      assert.ok((await growth(frames, 1000)) > 5, 'the app\'s picture stops reaching Chromium');
      assert.ok(got.audioEnergy > 0.01, `Chromium heard ${got.audioEnergy} of the app's microphone (${JSON.stringify(got)}); the relay: ${JSON.stringify(await server.control('relay', undefined, 'GET').catch(() => null))}; the app's relay trail: ${JSON.stringify(await trail(app))}`);
      await screenshot(app, shots, '01-in-call');
      // Chromium's beeps play through the app's speakers (the null sink).
      assert.ok((await playedLoudness(1000)) > 0.005, 'the app plays no sound of the call');

      // Muting in the app stops its sound reaching Chromium; unmuting brings it back.
      const energy = async () => (await chromiumMember.received()).audioEnergy;
      assert.ok((await growth(energy, 1000)) > 0.002, 'the tone does not keep reaching Chromium');
      await pressLabel(app, 'Mute');
      assert.ok((await until(() => growth(energy, 1500), (g) => g < 0.0005, 8000)) < 0.0005, 'sound still reaches Chromium after "Mute"');
      await pressLabel(app, 'Unmute');
      assert.ok((await until(() => growth(energy, 1000), (g) => g > 0.002, 8000)) > 0.002, 'no sound after "Unmute"');

      // The relay socket drops without a word, as a lost connection would: the app joins again and
      // the call's picture and sound flow both ways once more, Mona's picture playing in her tile.
      const opened = async () => (await trail(app)).filter((e) => /\bws-open\b/.test(e)).length;
      const opensBefore = await opened();
      const dropped = await server.control(`meetings/${meetingId}/relay`, { action: 'drop', email: members.mike.email });
      assert.equal(dropped.count, 1, 'the app\'s relay socket');
      assert.ok((await until(opened, (n) => n > opensBefore, 15_000)) > opensBefore, `the app does not reconnect; its relay trail: ${JSON.stringify(await trail(app))}`);
      const framesAgain = await until(() => growth(async () => (await app.execute(FRAMES)).count, 1000), (g) => g > 5, 15_000);
      assert.ok(framesAgain > 5, `Chromium's picture does not reach the app again after the reconnect; its relay trail: ${JSON.stringify(await trail(app))}`);
      const tileAgain = await until(() => app.execute(REMOTE_TILE), (p) => p?.width > 0 && !p.paused, 10_000);
      assert.ok(tileAgain?.width > 0 && !tileAgain.paused, `Mona's tile shows no picture after the reconnect: ${JSON.stringify(tileAgain)}`);
      const movedAgain = await until(() => app.execute(REMOTE_TILE), (p) => p?.digest !== tileAgain.digest, 5000);
      assert.notEqual(movedAgain?.digest, tileAgain.digest, 'the picture in Mona\'s tile does not change after the reconnect');
      assert.ok((await until(() => growth(frames, 1000), (g) => g > 5, 15_000)) > 5, 'the app\'s picture does not reach Chromium again after the reconnect');
      assert.ok((await until(() => growth(energy, 1000), (g) => g > 0.002, 10_000)) > 0.002, 'the app\'s sound does not reach Chromium again after the reconnect');
      assert.ok((await until(() => playedLoudness(1000), (l) => l > 0.005, 8000, 0)) > 0.005, 'the app plays no sound of the call after the reconnect');
      await screenshot(app, shots, '02-after-reconnect');

      // Quit from the tray in the middle of the call: the app ends, and with it its sound streams.
      const [pid] = appPidsUnder(app.driver.pid);
      assert.ok(pid, 'the app process');
      assert.ok((await soundStreamsOf(pid)).length > 0, 'the app has no sound stream during the call');
      // The keyring outlives the app: the session goes first.
      await forgetSession(app);
      quitFromTray(pid);
      quit = true;
      // Requests of the page still open at this moment (the call's own) end with the app, cleanly.
      assert.equal(await exit.status(), 0, 'the app\'s exit status after "Quit" mid-call');
      assert.deepEqual(appPidsUnder(app.driver.pid), []);
      assert.deepEqual(await soundStreamsOf(pid), []);
    } finally {
      stopFeeding();
      await (chromiumMember ?? (await joining.catch(() => null)))?.close();
      if (!quit) await forgetSession(app).catch(() => {});
      await app.close();
      fs.closeSync(output);
    }
  });
});
