// Native capture driven from the page: the microphone records what the
// harness's pipe source is fed, and a screen share sends frames as events.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freshEnv, sleep } from './launch_env.mjs';
import { launchApp } from './webdriver.mjs';

const fifo = path.join(process.env.XDG_RUNTIME_DIR ?? '/nonexistent', 'pipe');

// Half a second of a 440 Hz tone, float32le, 48000 Hz mono: what the pipe source reads.
function toneSamples() {
  const samples = new Float32Array(24000);
  for (let i = 0; i < samples.length; i++) samples[i] = 0.5 * Math.sin((2 * Math.PI * 440 * i) / 48000);
  return Buffer.from(samples.buffer);
}

// Writes the tone into the FIFO; a full pipe just drops this round.
function feedPipe(fd) {
  try {
    fs.writeSync(fd, toneSamples());
  } catch (e) {
    if (e.code !== 'EAGAIN') throw e;
  }
}

describe('native capture from the page', () => {
  let app;
  before(async () => {
    app = await launchApp({ env: freshEnv() });
    await app.ready();
  });
  after(async () => {
    await app?.invoke('stop-microphone');
    await app?.invoke('stop-screen-share');
    await app?.close();
  });

  it('records the sound fed to the pipe source as Base64 chunks', async (t) => {
    if (!fs.existsSync(fifo)) return t.skip(`no pipe source FIFO at ${fifo} (run under the harness)`);
    const listed = await app.invoke('list-microphones');
    assert.ok(Array.isArray(listed.ok), JSON.stringify(listed));
    const pipe = listed.ok.find((m) => /pipe|fifo/i.test(m.name));
    assert.ok(pipe, `no pipe source among ${JSON.stringify(listed.ok)}`);

    const started = await app.invoke('start-microphone', { index: Number(pipe.id) });
    assert.ok(started.ok, JSON.stringify(started));
    assert.ok(Number.isInteger(started.ok.sample_rate) && started.ok.sample_rate > 0, JSON.stringify(started.ok));
    assert.ok(Number.isInteger(started.ok.channels) && started.ok.channels > 0, JSON.stringify(started.ok));

    const fd = fs.openSync(fifo, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
    let chunk = '';
    try {
      for (let round = 0; round < 40 && chunk === ''; round++) {
        feedPipe(fd);
        await sleep(250);
        const got = await app.invoke('get-microphone-chunk');
        assert.ok(!got.err, got.err);
        chunk = got.ok ?? '';
      }
    } finally {
      fs.closeSync(fd);
    }
    assert.match(chunk, /^[A-Za-z0-9+/]+={0,2}$/);
    // Float32 little-endian samples: the fed tone, at the level it was fed.
    const bytes = Buffer.from(chunk, 'base64');
    assert.ok(bytes.length > 0 && bytes.length % 4 === 0, `${bytes.length} bytes`);
    const heard = new Float32Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
    const peak = heard.reduce((m, x) => Math.max(m, Math.abs(x)), 0);
    assert.ok(peak > 0.25 && peak < 0.75, `peak ${peak}`);

    const sized = await app.invoke('get-microphone-chunk', { chunkSize: 100 });
    assert.equal(Buffer.from(sized.ok, 'base64').length, 400);
    assert.deepEqual(await app.invoke('stop-microphone'), { ok: null });
    assert.deepEqual(await app.invoke('get-microphone-chunk'), { ok: '' });
  });

  it('sends screen frames as JPEG data URLs while a share runs', async () => {
    await app.executeAsync(
      `const done = arguments[0];
       window.__frames = { count: 0, first: null };
       window.__ZENTROVA_ONE__.listen('screen-frame', (e) => {
         window.__frames.count++;
         window.__frames.first ??= String(e.payload).slice(0, 64);
       }).then((unlisten) => { window.__unlistenFrames = unlisten; done(true); });`,
    );
    const started = await app.invoke('start-screen-share');
    assert.ok(!started.err, started.err);
    let frames = { count: 0 };
    for (let i = 0; i < 100 && frames.count === 0; i++) {
      await sleep(100);
      frames = await app.execute('return window.__frames');
    }
    assert.ok(frames.count > 0, 'no screen frame arrived');
    // A JPEG begins FF D8 FF, "/9j/" in Base64.
    assert.ok(frames.first.startsWith('data:image/jpeg;base64,/9j/'), frames.first);
    assert.deepEqual(await app.invoke('stop-screen-share'), { ok: null });
    await app.execute('window.__unlistenFrames()');
  });
});
