// A call inside the real shell: Mike joins a meeting in the app, Mona joins it
// in headless Chromium with made-up devices, and the media relay of the
// development server carries audio and video both ways through the shell's
// native WebRTC layer. The app sends the harness's microphone (the pipe source,
// fed a tone here) and, with the synthetic camera, test bars; Chromium sends
// its made-up camera and beeps. Muting stops the flow; quitting the app in the
// middle of the call leaves none of its sound streams behind.
//
// Not yet part of the shell suite (its name keeps it out of `node --test e2e/shell/`): it does not
// pass reliably yet (docs/native_webrtc.md, open items). Run it on its own under the harness with
// port 3000 free:
//   source scripts/harness.sh; harness_start; node --test e2e/shell/native_call_check.mjs
// A failure's message carries the app's relay trail (the `sfu_debug` table).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { ChromiumMember, growth, meetingOf, plainMemberId, playedLoudness, soundStreamsOf, until } from './call_steps.mjs';
import { freshEnv, press, sleep, typeInto } from './launch_env.mjs';
import { appPidsUnder, exitRecordingBinary, forgetSession, members, quitFromTray, screenshot, serverForSuite, signInDirect, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'native_call';
const fifo = path.join(process.env.XDG_RUNTIME_DIR ?? '/nonexistent', 'pipe');

// Keeps the harness's pipe source fed with a 440 Hz tone (float32le, 48 kHz mono), as a voice would.
function feedMicrophone() {
  const fd = fs.openSync(fifo, fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
  const chunk = new Float32Array(4800);
  let n = 0;
  const timer = setInterval(() => {
    for (let i = 0; i < chunk.length; i++, n++) chunk[i] = 0.5 * Math.sin((2 * Math.PI * 440 * n) / 48000);
    try {
      fs.writeSync(fd, Buffer.from(chunk.buffer));
    } catch (e) {
      if (e.code !== 'EAGAIN') throw e;
    }
  }, 100);
  return () => {
    clearInterval(timer);
    fs.closeSync(fd);
  };
}

// Opens the meeting from the search palette, as a member finds it.
async function openMeeting(app, title) {
  await app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'k', ctrlKey: true, bubbles: true }));`);
  await typeInto(app, 'Search messages, channels, files, tasks, members...', title);
  await app.waitFor(
    `const o = [...document.querySelectorAll('[data-testid="search-palette"] [role="option"]')].find((o) => o.textContent.includes(${JSON.stringify(title)}));
     if (o) o.click();
     return !!o;`,
    `"${title}" in the palette`,
  );
  await app.waitFor(`return !!document.querySelector('[data-testid="prejoin"]')`, 'the prejoin screen');
}

// A remote tile's picture as the app's page shows it: the size its video element decoded, and a sum over its pixels.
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

// What the app's call room shows: each tile's video, its size and its stream's tracks.
const TILES = `return [...document.querySelectorAll('[data-testid^="tile-"]')].map((t) => {
  const v = t.querySelector('video');
  const tracks = v?.srcObject?.getTracks?.().map((k) => k.kind + ':' + k.id + ':' + k.readyState + (k.muted ? ':muted' : '')) ?? [];
  return { tile: t.dataset.testid, video: !!v, width: v?.videoWidth ?? 0, tracks };
});`;

// The relay client's trail in the app's local database, for a failure's message.
const trail = (app) =>
  app
    .invoke('plugin:sql|select', { db: 'sqlite:zentrova-one.db', query: 'SELECT event, detail FROM sfu_debug ORDER BY id', values: [] })
    .then((r) => (r.ok ?? []).map((row) => `${row.event} ${row.detail ?? ''}`.slice(0, 160)))
    .catch(() => []);

describe('a call in the shell', () => {
  const suite = serverForSuite();

  it('carries audio and video both ways with a member in Chromium, mutes, and quits cleanly mid-call', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    assert.ok(fs.existsSync(fifo), `no pipe source FIFO at ${fifo} (run under the harness)`);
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
      await press(app, 'Join Now');
      await app.waitFor(`return !!document.querySelector('[data-testid="call-room"]')`, 'the call room');
      chromiumMember = await joining;

      // Chromium's picture reaches the app's page and keeps changing.
      const picture = await until(() => app.execute(REMOTE_PICTURE), (p) => p !== null, 20_000);
      assert.ok(picture, `no remote picture in the app; the app's relay trail: ${JSON.stringify(await trail(app))}; the tiles: ${JSON.stringify(await app.execute(TILES).catch(() => null))}; the relay: ${JSON.stringify(await server.control('relay', undefined, 'GET').catch(() => null))}`);
      assert.deepEqual([picture.width, picture.height], [640, 360]);
      const later = await until(() => app.execute(REMOTE_PICTURE), (p) => p && p.sum !== picture.sum, 5000);
      assert.ok(later && later.sum !== picture.sum, `the remote picture does not keep changing (${JSON.stringify(later)}); the app's relay trail: ${JSON.stringify(await trail(app))}`);

      // The app's camera and microphone reach Chromium, decoded.
      const got = await until(() => chromiumMember.received(), (r) => r.videoFrames > 20 && r.audioEnergy > 0.01, 15_000);
      assert.ok(got.videoFrames > 20, `Chromium decoded ${got.videoFrames} frames of the app's camera; the app's relay trail: ${JSON.stringify(await trail(app))}`);
      assert.ok(got.audioEnergy > 0.01, `Chromium heard ${got.audioEnergy} of the app's microphone`);
      await screenshot(app, shots, '01-in-call');
      // Chromium's beeps play through the app's speakers (the null sink).
      assert.ok((await playedLoudness(2000)) > 0.005, 'the app plays no sound of the call');

      // Muting in the app stops its sound reaching Chromium; unmuting brings it back.
      const energy = async () => (await chromiumMember.received()).audioEnergy;
      assert.ok((await growth(energy, 1000)) > 0.002, 'the tone does not keep reaching Chromium');
      await press(app, 'Mute');
      await sleep(700);
      assert.ok((await growth(energy, 1500)) < 0.0005, 'sound still reaches Chromium after "Mute"');
      await press(app, 'Unmute');
      assert.ok((await until(() => growth(energy, 1000), (g) => g > 0.002, 8000)) > 0.002, 'no sound after "Unmute"');

      // Quit from the tray in the middle of the call: the app ends, and with it its sound streams.
      const [pid] = appPidsUnder(app.driver.pid);
      assert.ok(pid, 'the app process');
      assert.ok((await soundStreamsOf(pid)).length > 0, 'the app has no sound stream during the call');
      // The keyring outlives the app: the session goes first.
      await forgetSession(app);
      quitFromTray(pid);
      quit = true;
      assert.equal(await exit.status(), 0, 'the app ends with status 0 after "Quit"');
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
