import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import type { RunningServer } from '../../src/server.ts';
import { Utterances } from '../../src/meetings/speech_to_text.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
const open: WebSocket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(() => {
  for (const s of open.splice(0)) s.terminate();
});

const RATE = 16_000;
/** Samples of a 440 Hz tone (amplitude 0.3) or of silence, as 16-bit integers. */
const audio = (ms: number, voiced: boolean) => Int16Array.from({ length: (RATE * ms) / 1000 }, (_, i) => (voiced ? Math.round(0.3 * 32767 * Math.sin((2 * Math.PI * 440 * i) / RATE)) : 0));
/** Chunks as the client sends them: 1365 samples (a 4096-frame block at 48 kHz), Base64 of little-endian bytes. */
function chunks(samples: Int16Array): string[] {
  const out: string[] = [];
  for (let i = 0; i < samples.length; i += 1365) {
    const part = samples.subarray(i, i + 1365);
    const bytes = Buffer.alloc(part.length * 2);
    part.forEach((s, j) => bytes.writeInt16LE(s, j * 2));
    out.push(JSON.stringify({ message_type: 'input_audio_chunk', audio_base_64: bytes.toString('base64'), commit: false, sample_rate: 16000 }));
  }
  return out;
}

async function tokenOf(): Promise<string> {
  const session = await sessionFor(server, 'owner');
  const { status, body } = await call(server, '/ai/scribe-token', { method: 'POST', token: session.accessToken, org: ACME });
  expect(status).toBe(200);
  return body.token;
}

interface Session {
  socket: WebSocket;
  frames: string[];
  closed: Promise<{ code: number; reason: string }>;
}

async function connect(token: string, params: Record<string, string> = {}): Promise<Session> {
  const query = new URLSearchParams({ model_id: 'scribe_v2_realtime', token, audio_format: 'pcm_16000', commit_strategy: 'vad', include_timestamps: 'true', ...params });
  const socket = new WebSocket(`${server.url.replace('http', 'ws')}/v1/speech-to-text/realtime?${query}`);
  open.push(socket);
  const frames: string[] = [];
  socket.on('message', (raw) => frames.push(raw.toString()));
  const closed = new Promise<{ code: number; reason: string }>((resolve) => socket.on('close', (code, reason) => resolve({ code, reason: reason.toString() })));
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  return { socket, frames, closed };
}

const parsed = (frames: string[]) => frames.flatMap((f) => {
  try {
    return [JSON.parse(f)];
  } catch {
    return [];
  }
});
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const settle = async (s: Session, count: number) => {
  for (let i = 0; i < 100 && parsed(s.frames).length < count; i++) await sleep(20);
};

describe('speech-to-text stand-in', () => {
  it('answers voice with growing partial lines and commits the line after half a second of silence', async () => {
    const s = await connect(await tokenOf());
    const sent = chunks(Int16Array.from([...audio(1000, true), ...audio(600, false)]));
    for (const chunk of sent) s.socket.send(chunk);
    await settle(s, 6);
    expect(parsed(s.frames)).toEqual([
      { message_type: 'partial_transcript', text: 'the' },
      { message_type: 'partial_transcript', text: 'the quick' },
      { message_type: 'partial_transcript', text: 'the quick brown' },
      { message_type: 'partial_transcript', text: 'the quick brown fox' },
      { message_type: 'partial_transcript', text: 'the quick brown fox jumps' },
      { message_type: 'committed_transcript_with_timestamps', text: 'the quick brown fox jumps' },
    ]);
    const { body } = await call(server, '/__control/speech-to-text');
    expect(body.sessions).toEqual([{ open: true, chunks: sent.length, samples: 1600 * 16, bytes: 1600 * 32, lines: ['the quick brown fox jumps'] }]);
  });

  it('says the scripted lines in turn, one per utterance, and the plain committed type without timestamps', async () => {
    await call(server, '/__control/speech-to-text', { body: { script: ['Hello everyone', 'Next item please'] } });
    const s = await connect(await tokenOf(), { include_timestamps: 'false' });
    for (const chunk of chunks(Int16Array.from([...audio(300, true), ...audio(600, false), ...audio(100, true), ...audio(600, false)]))) s.socket.send(chunk);
    await settle(s, 5);
    expect(parsed(s.frames).filter((m) => m.message_type !== 'partial_transcript')).toEqual([
      { message_type: 'committed_transcript', text: 'Hello everyone' },
      { message_type: 'committed_transcript', text: 'Next item please' },
    ]);
  });

  it.each([
    ['an unknown token', 'not-a-token', {}, 1008, 'Invalid or expired token'],
    ['another audio format', null, { audio_format: 'pcm_44100' }, 1008, 'Unsupported audio format'],
  ] as const)('closes the socket for %s', async (_name, token, params, code, reason) => {
    const s = await connect(token ?? (await tokenOf()), params);
    expect(await s.closed).toEqual({ code, reason });
  });

  it('takes a token only once', async () => {
    const token = await tokenOf();
    await connect(token);
    expect(await (await connect(token)).closed).toEqual({ code: 1008, reason: 'Invalid or expired token' });
  });

  it.each([
    ['not JSON', 'hello'],
    ['another message type', JSON.stringify({ message_type: 'commit', audio_base_64: '', sample_rate: 16000 })],
    ['another sample rate', JSON.stringify({ message_type: 'input_audio_chunk', audio_base_64: 'AAAA', commit: false, sample_rate: 48000 })],
    ['an odd number of bytes', JSON.stringify({ message_type: 'input_audio_chunk', audio_base_64: 'AA==', commit: false, sample_rate: 16000 })],
    ['text that is not Base64', JSON.stringify({ message_type: 'input_audio_chunk', audio_base_64: 'AA!A', commit: false, sample_rate: 16000 })],
  ])('closes on a chunk that is %s and counts nothing', async (_name, frame) => {
    const s = await connect(await tokenOf());
    s.socket.send(frame);
    expect(await s.closed).toEqual({ code: 1007, reason: 'Invalid audio chunk' });
    expect((await call(server, '/__control/speech-to-text')).body.sessions[0]).toMatchObject({ chunks: 0, samples: 0, bytes: 0 });
  });

  it('fault switches: close after N chunks, refuse, and garbage the client must ignore', async () => {
    await call(server, '/__control/speech-to-text', { body: { closeAfterChunks: 2, garbage: true } });
    const s = await connect(await tokenOf());
    for (const chunk of chunks(audio(300, false))) s.socket.send(chunk);
    expect(await s.closed).toEqual({ code: 1011, reason: 'Closed by test control' });
    expect(s.frames).toContain('<<not json>>');
    expect((await call(server, '/__control/speech-to-text')).body.sessions[0].chunks).toBe(2);

    await call(server, '/__control/speech-to-text', { body: { refuse: true } });
    expect(await (await connect(await tokenOf())).closed).toEqual({ code: 1013, reason: 'Service unavailable' });
    expect((await call(server, '/__control/speech-to-text', { body: { script: [''] } })).status).toBe(400);
  });

  it.each([
    ['meetingTranscription', false],
    ['externalProcessingAllowed', false],
    ['aiEnabled', false],
  ])('refuses a token when the organisation turns %s off', async (key, value) => {
    const org = server.app.store.organisations.get(ACME)!;
    server.app.store.organisations.update(ACME, { aiPolicy: { ...org.aiPolicy, [key]: value } });
    const session = await sessionFor(server, 'owner');
    const { status, body } = await call(server, '/ai/scribe-token', { method: 'POST', token: session.accessToken, org: ACME });
    expect([status, body.code]).toEqual([403, 'AI_DISABLED']);
  });

  it('summarises with a canned answer built from the source text', async () => {
    const session = await sessionFor(server, 'owner');
    const ask = (sourceText: string) => call(server, '/ai/summarize', { method: 'POST', token: session.accessToken, org: ACME, body: { prompt: 'Summarise', sourceText } });
    expect((await ask('Olivia: we ship on Friday.\n Mona: agreed.')).body).toEqual({ result: 'Summary: Olivia: we ship on Friday. Mona: agreed.' });
    expect((await ask('  ')).body).toEqual({ result: 'There is nothing to summarise yet.' });
  });
});

describe('utterances', () => {
  it.each([
    [20, 'the'],
    [200, 'the'],
    [220, 'the quick'],
    [3000, 'the quick brown fox jumps over the lazy dog'],
  ])('%i ms of voice then silence commits "%s"', (ms, text) => {
    const u = new Utterances(() => null);
    const events = [...u.push(audio(ms, true)), ...u.push(audio(500, false))];
    expect(events.at(-1)).toEqual({ text, committed: true });
  });

  it('needs 500 ms of silence: 480 ms commits nothing', () => {
    const u = new Utterances(() => null);
    expect([...u.push(audio(100, true)), ...u.push(audio(480, false))].some((e) => e.committed)).toBe(false);
  });
});
