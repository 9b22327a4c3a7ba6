// A call inside the real shell: Mike joins a meeting in the app, Mona joins it
// in headless Chromium with made-up devices, and the media relay of the
// development server carries audio and video both ways through the shell's
// native WebRTC layer. The app sends the harness's microphone (the pipe source,
// fed a tone here) and, with the synthetic camera, test bars; Chromium sends
// its made-up camera and beeps. Muting stops the flow; quitting the app in the
// middle of the call leaves nothing of it behind.
//
// Not yet part of the shell suite (its name keeps it out of `node --test e2e/shell/`): it does not
// pass to the end yet. Run it on its own under the harness with port 3000 free:
//   source scripts/harness.sh; harness_start; node --test e2e/shell/native_call_check.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { ChromiumMember, growth, meetingOf, plainMemberId, playedLoudness, soundStreamsOf, until } from './call_steps.mjs';
import { freshEnv, press, sleep } from './launch_env.mjs';
import { appPidsUnder, exitRecordingBinary, forgetSession, members, quitFromTray, screenshot, serverForSuite, signInDirect, signInThroughCard } from './road_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'native_call';
const fifo = path.join(process.env.XDG_RUNTIME_DIR ?? '/nonexistent', 'pipe');

// Keeps the harness's pipe source fed with a 440 Hz tone (float32le, 48 kHz mono), as a voice would; answers a stop.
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
  const { typeInto } = await import('./launch_env.mjs');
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

describe('a call in the shell', () => {
  const suite = serverForSuite();

  it('carries audio and video both ways with a member in Chromium, mutes, and quits cleanly mid-call', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    assert.ok(fs.existsSync(fifo), `no pipe source FIFO at ${fifo} (run under the harness)`);
    const mona = await signInDirect(server.direct, members.mona);
    const meetingId = await meetingOf(mona, 'Native call check', [await plainMemberId(mona)]);

    const stopFeeding = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic' };
    const output = fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a');
    const exit = exitRecordingBinary();
    let chromiumMember = null;
    const app = await launchApp({ env, binary: exit.binary, output });
    try {
      await app.ready();
      await signInThroughCard(app, members.mike);
      await openMeeting(app, 'Native call check');
      // The synthetic camera shows in the prejoin before joining.
      await app.waitFor(`return [...document.querySelectorAll('[data-testid="prejoin"] video')].some((v) => v.videoWidth > 0)`, 'the camera in the prejoin');
      await screenshot(app, shots, '00-prejoin');
      await press(app, 'Join Now');
      await app.waitFor(`return !!document.querySelector('[data-testid="call-room"]')`, 'the call room');

      chromiumMember = await ChromiumMember.join({ tokens: mona, meetingId, name: 'Mona Manager' });

      // Chromium's picture reaches the app's page and keeps changing.
      const picture = await until(() => app.execute(REMOTE_PICTURE), (p) => p !== null, 40_000);
      assert.ok(picture, `no remote picture in the app; Chromium saw ${JSON.stringify(await chromiumMember.log())}`);
      assert.deepEqual([picture.width, picture.height], [640, 360]);
      const later = await until(() => app.execute(REMOTE_PICTURE), (p) => p && p.sum !== picture.sum, 5000);
      assert.notEqual(later.sum, picture.sum, 'the remote picture does not change');
      await screenshot(app, shots, '01-in-call');

      // The app's camera and microphone reach Chromium.
      const got = await until(() => chromiumMember.received(), (r) => r.videoFrames > 20 && r.audioEnergy > 0.01, 30_000);
      assert.ok(got.videoFrames > 20, `Chromium decoded ${got.videoFrames} frames of the app's camera`);
      assert.ok(got.audioEnergy > 0.01, `Chromium heard ${got.audioEnergy} of the app's microphone`);
      // Chromium's beeps play through the app's speakers (the null sink).
      assert.ok((await playedLoudness(2500)) > 0.005, 'the app plays no sound of the call');

      // Muting in the app stops its sound reaching Chromium; unmuting brings it back.
      const energy = async () => (await chromiumMember.received()).audioEnergy;
      assert.ok((await growth(energy, 2000)) > 0.005, 'the tone does not keep reaching Chromium');
      await press(app, 'Mute');
      await sleep(1000);
      assert.ok((await growth(energy, 2000)) < 0.0005, 'sound still reaches Chromium after "Mute"');
      await press(app, 'Unmute');
      assert.ok((await until(() => growth(energy, 1000), (g) => g > 0.002, 10_000)) > 0.002, 'no sound after "Unmute"');

      // Chromium's member mutes: the app plays silence.
      await chromiumMember.setAudio(false);
      await sleep(1000);
      assert.ok((await playedLoudness(2000)) < 0.001, 'the app still plays sound after the other side muted');

      // Quit from the tray in the middle of the call: the app ends, and with it its sound streams.
      const [pid] = appPidsUnder(app.driver.pid);
      assert.ok(pid, 'the app process');
      assert.ok((await soundStreamsOf(pid)).length > 0, 'the app has no sound stream during the call');
      quitFromTray(pid);
      assert.equal(await exit.status(), 0, 'the app ends with status 0 after "Quit"');
      assert.deepEqual(appPidsUnder(app.driver.pid), []);
      assert.deepEqual(await soundStreamsOf(pid), []);
    } finally {
      stopFeeding();
      await chromiumMember?.close();
      await forgetSession(app).catch(() => {});
      await app.close();
      fs.closeSync(output);
    }
  });
});
