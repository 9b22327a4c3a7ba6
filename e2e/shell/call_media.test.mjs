// What a call inside the shell sends, and how it ends. Two peer connections in the app's own page
// carry a Web Audio tone and a canvas to each other (tracks the page makes, which only the page
// has). Then Mike joins a meeting with the second synthetic camera chosen (and "Blur" pressed):
// Chromium, the other member, decodes that camera's picture from the page's camera canvas. Signing out in
// the middle of the call (the page reloads) ends the call's connections and leaves the app no
// sound stream within 2 s. Chromium's voice, which the app plays natively, is there for a recording.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, it } from 'node:test';
import { ChromiumMember, meetingOf, openMeeting, plainMemberId, soundStreamsOf, until } from './call_steps.mjs';
import { freshEnv, press, sleep } from './launch_env.mjs';
import { appPidsUnder, forgetSession, members, screenshot, serverForSuite, signInDirect, signInThroughCard } from './road_steps.mjs';
import { feedMicrophone } from './ring_steps.mjs';
import { launchApp } from './webdriver.mjs';

const shots = 'call_media';

// Two native connections in the page: A sends a 440 Hz Web Audio tone and a 320x240 canvas that
// changes colour, B receives them. Runs on in the page; \`window.__loop\` tells how far it got.
const LOOPBACK = `const loop = (window.__loop = { stage: 'start' });
  (async () => {
    const frames = {};
    loop.events = {};
    window.__ZENTROVA_ONE__.listen('rtc-event', (e) => {
      const p = e?.payload;
      if (!p) return;
      if (p.type !== 'frame' && p.type !== 'audiolevel') loop.events[p.id + ' ' + p.type + ' ' + (p.message ?? (p.changed ? p.changed + '=' + p.iceGatheringState + '/' + p.iceConnectionState + '/' + p.connectionState : '') ?? p.kind ?? '') + (p.type === 'icecandidate' ? String(p.candidate).slice(0, 60) : '')] = true;
      if (p.type === 'frame') frames[p.id] = { count: (frames[p.id]?.count ?? 0) + 1, width: p.width, height: p.height };
    });
    const a = new RTCPeerConnection();
    const b = new RTCPeerConnection();
    for (const [from, to] of [[a, b], [b, a]]) {
      const waiting = [];
      const add = (c) => to.addIceCandidate(c).then(() => (loop.candidates = (loop.candidates ?? 0) + 1), (e) => (loop.refused = String(e)));
      from.onicecandidate = (e) => {
        if (!e.candidate) return;
        if (to.remoteDescription) add(e.candidate);
        else waiting.push(e.candidate);
      };
      from.flushTo = () => waiting.splice(0).forEach(add);
    }
    const context = new AudioContext();
    const tone = context.createOscillator();
    tone.frequency.value = 440;
    const out = context.createMediaStreamDestination();
    tone.connect(out);
    tone.start();
    const canvas = document.createElement('canvas');
    canvas.width = 320;
    canvas.height = 240;
    const g = canvas.getContext('2d');
    let n = 0;
    setInterval(() => {
      g.fillStyle = n++ % 2 ? '#c03030' : '#3030c0';
      g.fillRect(0, 0, 320, 240);
    }, 33);
    const tracks = [];
    b.ontrack = (e) => tracks.push(e.track.kind);
    const ready = new Promise((resolve) => (a.onnegotiationneeded = resolve));
    a.addTrack(out.stream.getAudioTracks()[0]);
    a.addTrack(canvas.captureStream(30).getVideoTracks()[0]);
    await ready;
    loop.stage = 'offer';
    await a.setLocalDescription(await a.createOffer());
    await b.setRemoteDescription(a.localDescription);
    a.flushTo();
    loop.stage = 'answer';
    await b.setLocalDescription(await b.createAnswer());
    await a.setRemoteDescription(b.localDescription);
    b.flushTo();
    loop.stage = 'media';
    const bId = await b.id;
    loop.ids = [await a.id, bId];
    loop.sent = await a.command('rtc-transceivers');
    loop.got = await b.command('rtc-transceivers');
    const end = Date.now() + 30000;
    for (;;) {
      const level = Math.max(0, ...b.getReceivers().map((r) => r.getSynchronizationSources()[0]?.audioLevel ?? 0));
      const got = frames[bId] ?? { count: 0 };
      Object.assign(loop, { level, frames: got, tracks, states: [a.connectionState, b.connectionState] });
      if ((level > 0.01 && got.count > 10) || Date.now() > end) {
        a.close();
        b.close();
        tone.stop();
        loop.stage = 'done';
        return;
      }
      await new Promise((r) => setTimeout(r, 200));
    }
  })().catch((e) => Object.assign(loop, { stage: 'done', error: String(e) }));`;

describe('calls in the shell send what the page makes and end with the page', () => {
  const suite = serverForSuite();

  it('carries page tracks, sends the chosen camera, keeps voices to record, and ends with a sign-out', async (t) => {
    const server = await suite.fresh(t);
    if (!server) return;
    const mona = await signInDirect(server.direct, members.mona);
    const meetingId = await meetingOf(mona, 'Blurred call', [await plainMemberId(mona)]);

    const stopFeeding = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic:cameras=2' };
    const output = fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a');
    const joining = ChromiumMember.join({ tokens: mona, meetingId, name: 'Mona Manager' });
    joining.catch(() => undefined);
    let chromiumMember = null;
    const app = await launchApp({ env, output });
    try {
      await app.ready();
      await app.waitFor('return typeof RTCPeerConnection === "function"', "the shell's peer connection", 90_000);

      // A Web Audio track and a canvas track, made in the page, reach the other connection.
      await app.execute(LOOPBACK);
      const loop = await until(() => app.execute('return window.__loop'), (l) => l?.stage === 'done', 45_000, 500);
      assert.ok(loop?.stage === "done" && !loop.error, `the loopback call failed: ${JSON.stringify(loop)}`);
      assert.deepEqual([...loop.tracks].sort(), ['audio', 'video'], JSON.stringify(loop));
      assert.ok(loop.level > 0.01, `the page's tone does not arrive: ${JSON.stringify(loop)}`);
      assert.ok(loop.frames.count > 10, `the page's canvas does not arrive: ${JSON.stringify(loop)}`);
      assert.deepEqual([loop.frames.width, loop.frames.height], [320, 240]);

      await signInThroughCard(app, members.mike);
      await openMeeting(app, 'Blurred call');
      // The second camera, blurred, as the member chooses them in the prejoin.
      await app.waitFor(`return [...document.querySelectorAll('[data-testid="prejoin"] video')].some((v) => v.videoWidth > 0)`, 'the camera in the prejoin');
      await app.waitFor(`const tab = [...document.querySelectorAll('[role="tab"]')].find((b) => b.textContent.trim() === 'Video'); tab?.click(); return !!tab;`, 'the Video tab');
      await app.waitFor(`const b = document.querySelector('button[aria-label="Camera"]:not([disabled])'); b?.click(); return !!b;`, 'the camera list');
      await app.waitFor(`const o = [...document.querySelectorAll('[role="option"]')].find((o) => o.textContent.includes('Synthetic Camera 1')); o?.click(); return !!o;`, 'the second camera');
      await press(app, 'Blur');
      // Every connection the call makes, to look for after the sign-out.
      await app.execute(`window.__connections = new Set();
        window.__voices = [];
        window.__ZENTROVA_ONE__.listen('rtc-event', (e) => {
          const p = e?.payload;
          if (p?.id) window.__connections.add(p.id);
          if (p?.type === 'track' && p.kind === 'audio') window.__voices.push({ id: p.id, trackId: p.trackId });
        });`);
      await press(app, 'Join Now');
      await app.waitFor(`return !!document.querySelector('[data-testid="call-room"]')`, 'the call room');
      chromiumMember = await joining;

      // Chromium decodes the second camera's bars (green first) from the page's camera canvas.
      const chosen = (p) => p.width > 0 && p.left[1] > 150 && p.left[0] < 110;
      const seen = await until(() => chromiumMember.pictures(), (list) => list.some(chosen), 30_000, 500);
      const picture = seen.find(chosen);
      assert.ok(picture, `Chromium does not decode the second camera: ${JSON.stringify(seen)}; its log: ${JSON.stringify(await chromiumMember.log())}`);
      assert.deepEqual([picture.width, picture.height], [640, 480]);
      await screenshot(app, shots, '01-chosen-camera');

      // A recording takes every voice: Chromium's beeps, as the app receives them, are there to take.
      const loudness = async () => {
        let best = 0;
        for (const voice of await app.execute('return window.__voices')) {
          await app.invoke('rtc-take-voice', voice);
          await sleep(1000);
          const taken = await app.invoke('rtc-take-voice', voice);
          const bytes = Buffer.from(taken.ok?.samples ?? '', 'base64');
          const samples = new Float32Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 4));
          let sum = 0;
          for (const x of samples) sum += x * x;
          if (samples.length > 24000) best = Math.max(best, Math.sqrt(sum / samples.length));
        }
        return best;
      };
      const voice = await until(loudness, (l) => l > 0.005, 15_000, 0);
      assert.ok(voice > 0.005, `no voice of Chromium to record in the app (loudness ${voice})`);

      // Signing out mid-call: the session goes and the page reloads.
      const [pid] = appPidsUnder(app.driver.pid);
      assert.ok(pid, 'the app process');
      assert.ok((await soundStreamsOf(pid)).length > 0, 'the app has no sound stream during the call');
      const ids = await app.execute('return [...window.__connections]');
      assert.ok(ids.length > 0, 'the call made no native connection');
      await forgetSession(app);
      const signedOut = Date.now();
      await app.execute('setTimeout(() => location.reload(), 0)');
      const left = await until(() => soundStreamsOf(pid), (s) => s.length === 0, 2000, 100);
      assert.deepEqual(left, [], `sound streams of the app ${Date.now() - signedOut} ms after signing out`);
      await app.ready();
      for (const id of ids) {
        const r = await app.invoke('rtc-transceivers', { id });
        assert.match(String(r.err), /No peer connection/, `connection ${id} outlived its page`);
      }
    } finally {
      stopFeeding();
      await (chromiumMember ?? (await joining.catch(() => null)))?.close();
      await forgetSession(app).catch(() => {});
      await app.close();
      fs.closeSync(output);
    }
  });
});
