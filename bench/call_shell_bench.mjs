// Calls inside the shell, measured from outside the client (page scripts through WebDriver wrap the
// browser's own drawing and audio objects; nothing in the client is changed). Prints figures, asserts none.
//   1. prejoin (native camera and microphone running): the synthetic camera's 640×480 frames drawn
//      into the camera canvas per second; the microphone path's delay, from a pulse written into the
//      harness's pipe source to the same pulse leaving the node that plays the page's queue (read by
//      an analyser tapped beside it); underruns (a block of 1,024 frames, one processor buffer, with
//      samples padded with silence) over the window;
//   2. in a call with a member in headless Chromium through the development server's media relay:
//      remote frame latency (Chromium draws the send time into its picture, the app's page reads it
//      back when it draws the frame into the remote track's canvas); audio mouth-to-ear (clicks
//      made by Chromium at known times, heard in what the app plays into the null sink); processor
//      time and memory of the app's processes over the window;
//   3. the same call with the built client in a Chromium of its own (a guest by the meeting's share
//      link, served by vite preview) in place of the app: its processor time and memory.
// Run under the harness with port 3000 free (needs dist/ and build/zentrova-one):
//   flock /work/wt/port3000.lock bash -c "source scripts/harness.sh; harness_start; node bench/call_shell_bench.mjs"
// ZO_BENCH_SECONDS (60) sets the prejoin window, ZO_BENCH_CALL_SECONDS (20) the call windows;
// ZO_PREVIEW_PORT (4201) the port for the built client's preview; ZO_BENCH_PREJOIN_ONLY=1 stops after 1;
// ZO_BENCH_MIC_PATH=script hides the audio worklet from the page, so the microphone plays through
// its script-processor fallback.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { ChromiumMember, meetingOf, openMeeting, plainMemberId, until } from '../e2e/shell/call_steps.mjs';
import { freshEnv, press, sleep } from '../e2e/shell/launch_env.mjs';
import { ACME, appPidsUnder, forgetSession, members, root, signInDirect, signInThroughCard, startServer } from '../e2e/shell/road_steps.mjs';
import { launchApp } from '../e2e/shell/webdriver.mjs';

const PREJOIN_S = Number(process.env.ZO_BENCH_SECONDS ?? 60);
const CALL_S = Number(process.env.ZO_BENCH_CALL_SECONDS ?? 20);
const PREVIEW_PORT = Number(process.env.ZO_PREVIEW_PORT ?? 4201);
const PREJOIN_ONLY = process.env.ZO_BENCH_PREJOIN_ONLY === '1';
const RATE = 48000;
const fifo = path.join(process.env.XDG_RUNTIME_DIR ?? '/nonexistent', 'pipe');

const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
const q = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
};
const summary = (xs) => `median ${q(xs, 0.5).toFixed(1)} ms, p95 ${q(xs, 0.95).toFixed(1)} ms, max ${Math.max(...xs).toFixed(1)} ms (${xs.length} samples)`;

// ---- processes: processor time and memory ----
function descendants(pid) {
  let out = [];
  try {
    for (const c of execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number)) out = out.concat([c], descendants(c));
  } catch {}
  return out;
}
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
function cpuMs(pid) {
  try {
    const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return ((Number(f[11]) + Number(f[12])) * 1000) / TICK;
  } catch {
    return 0;
  }
}
function memKb(pid) {
  try {
    const t = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const pss = Number(/^Pss:\s+(\d+)/m.exec(t)?.[1] ?? 0);
    const uss = [...t.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+)/gm)].reduce((n, m) => n + Number(m[1]), 0);
    return { pss, uss };
  } catch {
    return { pss: 0, uss: 0 };
  }
}
/** The Chromium browsers Playwright started from this process (their main processes). */
const chromiumsOfThisProcess = () => descendants(process.pid).filter((p) => comm(p) === 'chromium' && comm(ppid(p)) !== 'chromium');
function ppid(pid) {
  try {
    return Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
  } catch {
    return 0;
  }
}
const comm = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
};
/** Processor time (ms of CPU per second) and memory of `pids()` over `seconds`. */
async function measureProcesses(pids, seconds) {
  const before = new Map(pids().map((p) => [p, cpuMs(p)]));
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const elapsed = (Date.now() - t0) / 1000;
  const now = pids();
  let cpu = 0;
  let pss = 0;
  let uss = 0;
  const parts = [];
  for (const p of now) {
    const used = cpuMs(p) - (before.get(p) ?? 0);
    const m = memKb(p);
    cpu += used;
    pss += m.pss;
    uss += m.uss;
    parts.push(`${comm(p)} ${(used / elapsed).toFixed(0)} ms/s ${(m.pss / 1024).toFixed(0)} MiB`);
  }
  return { cpuPerS: cpu / elapsed, pssMiB: pss / 1024, ussMiB: uss / 1024, processes: now.length, parts };
}

// ---- the harness's microphone: a tone with a pulse every second ----
/**
 * Writes the pipe source in 10 ms chunks paced to the wall clock: a quiet 440 Hz tone (so padding
 * with silence shows as exact zeros), and every second a 5 ms pulse at the start of a chunk, whose
 * write time is noted.
 */
function feedMicrophone() {
  const fd = fs.openSync(fifo, fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
  const frames = RATE / 100;
  const pulses = [];
  let n = 0;
  let chunkNo = 0;
  const start = Date.now();
  let stopped = false;
  const tick = () => {
    if (stopped) return;
    while (start + chunkNo * 10 <= Date.now()) {
      const chunk = new Float32Array(frames);
      const pulse = chunkNo % 100 === 50;
      for (let i = 0; i < frames; i++, n++) chunk[i] = pulse && i < RATE / 200 ? 0.95 : 0.1 * Math.sin((2 * Math.PI * 440 * n) / RATE) + 0.01;
      try {
        fs.writeSync(fd, Buffer.from(chunk.buffer));
        if (pulse) pulses.push(Date.now());
      } catch (e) {
        if (e.code !== 'EAGAIN') throw e;
      }
      chunkNo++;
    }
    setTimeout(tick, 2);
  };
  tick();
  return {
    pulses,
    stop() {
      stopped = true;
      fs.closeSync(fd);
    },
  };
}

// ---- page-side watches, installed through WebDriver ----
// Counts the frames drawn into the camera canvas (640×480, from a decoded frame), and reads the time
// stamp out of every frame drawn into a remote track's canvas (640×360).
const WATCH_DRAWING = `
  if (window.__bench) return;
  const b = (window.__bench = { camera: [], cameraDraws: [], cameraEventTimes: [], cameraEvents: 0, remote: [], remoteEvents: 0, sizes: {}, mic: { buffers: 0, underruns: 0, zeros: 0, pulses: [], offsets: [], lost: 0, peak: 0, counting: false } });
  // the frames the shell sends, counted beside the client's own listeners
  window.__ZENTROVA_ONE__.listen('camera-frame', (e) => { b.cameraEvents += 1; b.cameraEventTimes.push(performance.now()); });
  b.remoteBySource = {};
  window.__ZENTROVA_ONE__.listen('rtc-event', (e) => {
    if (!e.payload || e.payload.type !== 'frame') return;
    b.remoteEvents += 1;
    const key = e.payload.id + '/' + e.payload.trackId;
    b.remoteBySource[key] = (b.remoteBySource[key] ?? 0) + 1;
  });
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    const out = draw.call(this, image, ...rest);
    if (image instanceof HTMLImageElement) {
      const at = Date.now();
      const c = this.canvas;
      const size = image.width + 'x' + image.height + ' on ' + c.width + 'x' + c.height;
      b.sizes[size] = (b.sizes[size] ?? 0) + 1;
      if (c.width === 640 && c.height === 480) {
        b.camera.push(at);
        b.cameraDraws.push(performance.now());
      }
      else if (c.width === 640 && c.height === 360 && b.readStamps) {
        const d = this.getImageData(0, 32, 640, 1).data;
        let stamp = 0;
        for (let bit = 0; bit < 24; bit++) {
          const x = bit * 26 + 20;
          stamp = stamp * 2 + (d[x * 4] + d[x * 4 + 1] + d[x * 4 + 2] > 384 ? 1 : 0);
        }
        b.remote.push((at - stamp) & 0xffffff);
      }
    }
    return out;
  };
  // The microphone's graph: whatever node plays the queue (the audio worklet, or the script
  // processor where there is none) is tapped, beside the client's own connection to its stream
  // destination, by an analyser whose last 32,768 samples are read every 100 ms. Each sample is
  // placed by its frame number in the context; frames map to the wall clock through the smallest
  // gap seen between Date.now() and the context's time (a read can only come after the render).
  // Underruns are counted in blocks of 1,024 frames (one processor buffer) holding a run of at
  // least 8 exact zeros: the source's tone never is exactly 0, the padding always is.
  if (${JSON.stringify(process.env.ZO_BENCH_MIC_PATH === 'script')}) {
    for (const proto of [window.BaseAudioContext?.prototype, AudioContext.prototype])
      if (proto && Object.prototype.hasOwnProperty.call(proto, 'audioWorklet')) Object.defineProperty(proto, 'audioWorklet', { configurable: true, get: () => undefined });
  }
  // The polls' answers as they reach the worklet (the shell's bridge is frozen, so the chunks
  // are seen where the page hands them to the worklet's port): when, and how many samples.
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Float32Array && b.mic.counting) b.mic.polls.push([performance.now(), message.length]);
    return post.call(this, message, ...rest);
  };
  const connect = AudioNode.prototype.connect;
  const plays = (node) => (window.AudioWorkletNode && node instanceof AudioWorkletNode) || node instanceof ScriptProcessorNode;
  AudioNode.prototype.connect = function (target, ...rest) {
    const out = connect.call(this, target, ...rest);
    if (target instanceof MediaStreamAudioDestinationNode && plays(this)) tap(this);
    return out;
  };
  function tap(node) {
    const context = node.context;
    const rate = context.sampleRate;
    const analyser = context.createAnalyser();
    analyser.fftSize = 32768;
    connect.call(node, analyser);
    const data = new Float32Array(analyser.fftSize);
    b.mic.format = { rate, node: node.constructor.name };
    b.micContext = context;
    let last = null;
    let run = 0;
    let sinceHigh = Infinity;
    let block = -1;
    let padded = false;
    // how far the context's time moves at once (the render's burst), seen from the page
    b.renderSteps = {};
    let seenFrame = 0;
    clearInterval(b.stepTimer);
    b.stepTimer = setInterval(() => {
      const frame = Math.round(context.currentTime * rate);
      if (seenFrame && frame !== seenFrame) b.renderSteps[frame - seenFrame] = (b.renderSteps[frame - seenFrame] ?? 0) + 1;
      seenFrame = frame;
    }, 1);
    clearInterval(b.micTimer);
    b.micTimer = setInterval(() => {
      const m = b.mic;
      const before = context.currentTime;
      analyser.getFloatTimeDomainData(data);
      const now = Date.now();
      if (context.currentTime !== before || before === 0) return;
      const end = Math.round(before * rate);
      const start = end - data.length;
      m.offsets.push({ frame: end, gap: now - before * 1000 });
      if (last === null) last = end;
      if (last < start) {
        m.lost += start - last;
        last = start;
      }
      for (let f = last; f < end; f++) {
        const v = data[f - start];
        const here = Math.floor(f / 1024);
        if (here !== block) {
          if (block >= 0 && m.counting) {
            m.buffers += 1;
            if (padded) m.underruns += 1;
          }
          block = here;
          padded = false;
        }
        if (!m.counting) continue;
        if (v > m.peak) m.peak = v;
        if (v === 0) {
          m.zeros += 1;
          if (++run >= 8) padded = true;
        } else {
          if (run >= 8) m.gaps.push(run);
          run = 0;
        }
        // a pulse's first sample: after at least 10 ms of tone, so one split by padding counts once
        if (v > 0.3) {
          if (sinceHigh > rate / 100) m.pulses.push({ frame: f });
          sinceHigh = 0;
        } else if (v !== 0) sinceHigh += 1;
      }
      last = end;
    }, 100);
  }
  return true;`;

// ---- sound the app plays: click onsets in the null sink's monitor ----
function recordOnsets() {
  const rec = spawn('parec', ['--device=null.monitor', '--format=float32le', `--rate=${RATE}`, '--channels=1', '--latency-msec=10'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const onsets = [];
  let quiet = 0;
  let carry = Buffer.alloc(0);
  rec.stdout.on('data', (chunk) => {
    const at = Date.now();
    const bytes = Buffer.concat([carry, chunk]);
    const n = Math.floor(bytes.length / 4);
    carry = bytes.subarray(n * 4);
    for (let i = 0; i < n; i++) {
      const s = Math.abs(bytes.readFloatLE(i * 4));
      if (s > 0.05) {
        if (quiet > RATE * 0.3) onsets.push(at - ((n - i) / RATE) * 1000);
        quiet = 0;
      } else quiet++;
    }
  });
  return {
    onsets,
    stop: () => rec.kill('SIGTERM'),
  };
}

// In the Chromium member's page: its microphone becomes a 1 kHz click of 30 ms every second. The time
// each click enters the sent track is read from the track itself (a track processor reading a clone
// of it), into window.__clicks.
async function startClicks() {
  const ctx = new AudioContext();
  const osc = ctx.createOscillator();
  osc.frequency.value = 1000;
  const gain = ctx.createGain();
  gain.gain.value = 0;
  const dest = ctx.createMediaStreamDestination();
  osc.connect(gain).connect(dest);
  osc.start();
  window.__clicks = [];
  window.__clickTimer = setInterval(() => {
    const t = ctx.currentTime + 0.1;
    gain.gain.setValueAtTime(0.8, t);
    gain.gain.setValueAtTime(0, t + 0.03);
  }, 1000);
  const [track] = dest.stream.getAudioTracks();
  const reader = new MediaStreamTrackProcessor({ track: track.clone() }).readable.getReader();
  let quiet = 0;
  (async () => {
    for (;;) {
      const { value: data, done } = await reader.read();
      if (done) return;
      const now = Date.now();
      const samples = new Float32Array(data.numberOfFrames);
      data.copyTo(samples, { planeIndex: 0, format: 'f32-planar' });
      for (let i = 0; i < samples.length; i++) {
        if (Math.abs(samples[i]) > 0.05) {
          if (quiet > data.sampleRate * 0.3) window.__clicks.push(now - ((samples.length - i) / data.sampleRate) * 1000);
          quiet = 0;
        } else quiet++;
      }
      data.close();
    }
  })();
  await window.__call.senders.audio.replaceTrack(track);
}

async function main() {
  if (!fs.existsSync(fifo)) throw new Error(`no pipe source at ${fifo}: run under the harness`);
  const server = await startServer();
  const results = [];
  const say = (line) => {
    results.push(line);
    console.log(`[bench] ${line}`);
  };
  let app = null;
  let member = null;
  let feed = null;
  let preview = null;
  let guestBrowser = null;
  try {
    await server.control('reset');
    const mona = await signInDirect(server.direct, members.mona);
    const title = 'Call bench';
    const meetingId = await meetingOf(mona, title, [await plainMemberId(mona)]);

    // 1. prejoin: camera and microphone
    feed = feedMicrophone();
    const env = { ...freshEnv(), ZENTROVA_ONE_CAMERA: 'synthetic' };
    app = await launchApp({ env, output: fs.openSync(`${env.XDG_CONFIG_HOME}.out.log`, 'a') });
    await app.ready();
    await signInThroughCard(app, members.mike);
    await app.execute(WATCH_DRAWING);
    await openMeeting(app, title);
    await app.waitFor(`return [...document.querySelectorAll('[data-testid="prejoin"] video')].some((v) => v.videoWidth > 0)`, 'the camera in the prejoin');
    await sleep(2000);
    await app.execute(`const b = window.__bench; b.camera.length = 0; b.cameraEvents = 0; b.cameraDraws = []; b.cameraEventTimes = []; b.mic = { ...b.mic, peak: 0, buffers: 0, underruns: 0, zeros: 0, pulses: [], offsets: [], lost: 0, gaps: [], polls: [], counting: true }; return true;`);
    const from = Date.now();
    const pulsesBefore = feed.pulses.length;
    await sleep(PREJOIN_S * 1000);
    const seen = await app.execute(`const c = window.__bench.micContext; window.__bench.mic.context = c && { state: c.state, time: c.currentTime, baseLatency: c.baseLatency, outputLatency: c.outputLatency, steps: Object.entries(window.__bench.renderSteps ?? {}).sort((a, b) => b[1] - a[1]).slice(0, 6) }; clearInterval(window.__bench.stepTimer); return { camera: window.__bench.camera, cameraEvents: window.__bench.cameraEvents, eventTimes: window.__bench.cameraEventTimes, draws: window.__bench.cameraDraws, mic: window.__bench.mic, sizes: window.__bench.sizes };`);
    const span = (Date.now() - from) / 1000;
    const gaps = seen.camera.slice(1).map((t, i) => t - seen.camera[i]);
    say(`native camera 640×480 (synthetic, 30 fps offered), prejoin, ${span.toFixed(0)} s: ${(seen.camera.length / span).toFixed(1)} frames drawn a second (${(seen.cameraEvents / span).toFixed(1)} frame events a second from the shell); gap between draws ${summary(gaps)}`);
    // Each draw after the frame event it came from (frames are drawn in order; one arriving while one decodes is dropped).
    const toDraw = [];
    for (const d of seen.draws) {
      const e = seen.eventTimes.filter((t) => t <= d).at(-1);
      if (e !== undefined) toDraw.push(d - e);
    }
    say(`  frame event to drawn in the page: ${summary(toDraw)}`);
    const written = feed.pulses.slice(pulsesBefore);
    const rate = seen.mic.format?.rate ?? RATE;
    // A pulse's frame on the wall clock, by the smallest gap between Date.now() and the context's time within 2 s of it.
    const wall = (frame) => {
      const near = seen.mic.offsets.filter((o) => Math.abs(o.frame - frame) < 2 * rate).map((o) => o.gap);
      return (frame / rate) * 1000 + Math.min(...(near.length ? near : seen.mic.offsets.map((o) => o.gap)));
    };
    // The context's clock against the wall clock over the window: the smallest gap in its first and last 5 s.
    const offs = seen.mic.offsets;
    if (offs.length > 2) {
      const first = Math.min(...offs.filter((o) => o.frame - offs[0].frame < 5 * rate).map((o) => o.gap));
      const lastGap = Math.min(...offs.filter((o) => offs.at(-1).frame - o.frame < 5 * rate).map((o) => o.gap));
      const seconds = (offs.at(-1).frame - offs[0].frame) / rate;
      console.log(`(microphone: the audio context's clock gained ${(first - lastGap).toFixed(0)} ms on the wall clock over ${seconds.toFixed(0)} s of its time)`);
    }
    const polls = seen.mic.polls;
    if (polls.length > 2) {
      const apart = polls.slice(1).map(([at], i) => at - polls[i][0]);
      const late = apart.filter((g) => g > 45);
      console.log(`(microphone polls: ${polls.length} chunks handed to the worklet, ${polls.reduce((n, p) => n + p[1], 0)} samples; chunk to chunk ${summary(apart)}; ${late.length} chunks over 45 ms after the last, ${late.reduce((n, g) => n + g - 45, 0).toFixed(0)} ms beyond 45 ms in all)`);
    }
    const handed = [];
    for (const p of seen.mic.pulses.map((p) => ({ handed: wall(p.frame) }))) {
      const source = written.filter((w) => w <= p.handed).at(-1);
      if (source === undefined || p.handed - source > 900) continue;
      handed.push(p.handed - source);
    }
    say(`native microphone path, pulse into the pipe source to the page's audio processor output: ${summary(handed)}; ${written.length} pulses written, ${seen.mic.pulses.length} seen`);
    console.log(`(microphone peak ${seen.mic.peak}, graph ${JSON.stringify(seen.mic.format)}, context ${JSON.stringify(seen.mic.context)}; pulses ${handed.map((x) => x.toFixed(0)).join(' ')}; padding runs (frames) ${JSON.stringify(Object.entries(seen.mic.gaps.reduce((h, g) => ((h[Math.min(4096, 2 ** Math.ceil(Math.log2(g)))] = (h[Math.min(4096, 2 ** Math.ceil(Math.log2(g)))] ?? 0) + 1), h), {})))})`);
    say(`native microphone (${seen.mic.format?.node}) underruns over ${span.toFixed(0)} s: ${seen.mic.underruns} of ${seen.mic.buffers} blocks of 1,024 frames (${((100 * seen.mic.underruns) / Math.max(1, seen.mic.buffers)).toFixed(2)} %); ${seen.mic.zeros} samples of padding (${((1000 * seen.mic.zeros) / rate).toFixed(0)} ms); ${seen.mic.lost} frames not read by the tap`);
    say(`load average ${load()}`);
    if (PREJOIN_ONLY) return;

    // 2. the call with a member in Chromium
    await press(app, 'Join Now');
    await app.waitFor(`return !!document.querySelector('[data-testid="call-room"]')`, 'the call room');
    member = await ChromiumMember.join({ tokens: mona, meetingId, name: 'Mona Manager', stamped: true });
    await app.execute(`window.__bench.readStamps = true; return true;`);
    const joinedAt = Date.now();
    await until(() => app.execute(`return window.__bench.remote.length`), (n) => n > 30, 90_000);
    await app.execute(`const b = window.__bench; b.remote.length = 0; b.remoteEvents = 0; b.remoteBySource = {}; return true;`);
    console.log(`(the member's picture drawn 30 times in the app ${Date.now() - joinedAt} ms after the member joined)`);
    const [appPid] = appPidsUnder(app.driver.pid);
    const appPids = () => [appPid, ...descendants(appPid)];
    const appSide = await measureProcesses(appPids, CALL_S);
    const drawn = await app.execute(`window.__bench.readStamps = false; return { remote: window.__bench.remote, events: window.__bench.remoteEvents, sizes: window.__bench.sizes, bySource: window.__bench.remoteBySource };`);
    const remote = drawn.remote.filter((x) => x < 10_000);
    console.log(`(images drawn, by size: ${JSON.stringify(drawn.sizes)}; frame events by connection/track: ${JSON.stringify(drawn.bySource)})`);
    say(`remote frame, Chromium's send time to the app's page drawing it into the remote track's canvas, ${CALL_S} s: ${summary(remote)}; ${(remote.length / CALL_S).toFixed(1)} frames drawn a second of ${(drawn.events / CALL_S).toFixed(1)} frame events`);
    say(`app in a two-party call (receiving 640×360 and sound; its own camera and microphone are not sent yet): ${appSide.cpuPerS.toFixed(0)} ms of processor a second, Pss ${appSide.pssMiB.toFixed(0)} MiB (private ${appSide.ussMiB.toFixed(0)} MiB), ${appSide.processes} processes: ${appSide.parts.join('; ')}`);
    const memberPids = chromiumsOfThisProcess();
    const memberSide = await measureProcesses(() => memberPids.flatMap((p) => [p, ...descendants(p)]), 5);
    say(`  (the cut-down Chromium member on the other side: ${memberSide.cpuPerS.toFixed(0)} ms/s, Pss ${memberSide.pssMiB.toFixed(0)} MiB)`);
    say(`load average ${load()}`);

    // mouth to ear: Chromium's clicks in what the app plays
    await member.page.evaluate(startClicks);
    await sleep(1500);
    const rec = recordOnsets();
    await sleep(Math.max(10, CALL_S) * 1000);
    rec.stop();
    const clicks = await member.page.evaluate(() => window.__clicks);
    const delays = [];
    for (const o of rec.onsets) {
      const c = clicks.filter((t) => t <= o).at(-1);
      if (c !== undefined && o - c < 900) delays.push(o - c);
    }
    const t0 = clicks[0] ?? 0;
    console.log(`(clicks at ${clicks.map((c) => (c - t0).toFixed(0)).join(' ')}; heard at ${rec.onsets.map((c) => (c - t0).toFixed(0)).join(' ')})`);
    say(`audio mouth to ear, Chromium's click into its stream to the app's sound in the null sink (parec at 10 ms): ${delays.length ? summary(delays) : 'no click heard'}; ${rec.onsets.length} onsets, ${clicks.length} clicks`);
    say(`load average ${load()}`);
    await forgetSession(app).catch(() => {});
    await app.close();
    app = null;
    feed.stop();
    feed = null;

    // 3. the same call with the built client in Chromium as a guest
    const link = await (await fetch(`${server.direct}/meetings/${meetingId}/share-link`, { method: 'POST', headers: { authorization: `Bearer ${mona.accessToken}`, 'x-organisation-id': ACME } })).json();
    const token = new URL(link.url).pathname.split('/join/')[1];
    preview = spawn(path.join(root, 'node_modules/.bin/vite'), ['preview', '--outDir', path.join(root, 'dist'), '--port', String(PREVIEW_PORT), '--strictPort'], { cwd: path.join(root, 'web'), detached: true, stdio: 'ignore' });
    const web = `http://localhost:${PREVIEW_PORT}`;
    await until(() => fetch(web).then((r) => r.ok).catch(() => false), (ok) => ok, 20_000);
    for (const sending of [false, true]) {
      const others = new Set(chromiumsOfThisProcess());
      guestBrowser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', '--disable-features=WebRtcHideLocalIpsWithMdns', '--autoplay-policy=no-user-gesture-required'],
      });
      const page = await guestBrowser.newPage({ viewport: { width: 1280, height: 800 } });
      await page.goto(`${web}/join/${token}`);
      await page.getByTestId('guest-prejoin').waitFor({ timeout: 30_000 });
      await page.getByLabel('Your name').fill('Gil Guest');
      await page.getByLabel('Email address').fill('gil@example.test');
      await page.getByRole('button', { name: 'Join Now' }).click();
      await page.waitForFunction(() => [...document.querySelectorAll('video')].some((v) => !v.muted && v.videoWidth > 0), undefined, { timeout: 40_000 });
      if (!sending) {
        await page.getByRole('button', { name: 'Stop video' }).click();
        await page.getByRole('button', { name: 'Mute' }).click();
      }
      await sleep(3000);
      const guestPids = chromiumsOfThisProcess().filter((p) => !others.has(p));
      const side = await measureProcesses(() => guestPids.flatMap((p) => [p, ...descendants(p)]), CALL_S);
      say(`Chromium with the built client in the same call (${sending ? 'sending its made-up camera and microphone' : 'camera stopped and muted, as the app is'}): ${side.cpuPerS.toFixed(0)} ms of processor a second, Pss ${side.pssMiB.toFixed(0)} MiB (private ${side.ussMiB.toFixed(0)} MiB), ${side.processes} processes`);
      await guestBrowser.close();
      guestBrowser = null;
    }
    say(`load average ${load()}`);
  } finally {
    feed?.stop();
    await member?.close().catch(() => {});
    await guestBrowser?.close().catch(() => {});
    if (preview) {
      try {
        process.kill(-preview.pid, 'SIGTERM');
      } catch {}
    }
    if (app) {
      await forgetSession(app).catch(() => {});
      await app.close();
    }
    await server.stop();
  }
  console.log(`\n${results.join('\n')}`);
}

await main();
