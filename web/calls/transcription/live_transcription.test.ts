import {
  LiveTranscription,
  MAX_PENDING_LINES,
  pcmBase64,
  resampleTo16k,
  speechToTextUrl,
  type TranscriptionEnvironment,
  type TranscriptionSocket,
  type TranscriptLineOut,
} from './live_transcription';

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

class Socket implements TranscriptionSocket {
  readyState = 0;
  sent: Array<Record<string, unknown>> = [];
  onopen: TranscriptionSocket['onopen'] = null;
  onmessage: TranscriptionSocket['onmessage'] = null;
  onerror: TranscriptionSocket['onerror'] = null;
  onclose: TranscriptionSocket['onclose'] = null;
  constructor(readonly url: string) {}
  send(text: string) {
    this.sent.push(JSON.parse(text) as Record<string, unknown>);
  }
  close() {
    this.readyState = 3;
    this.onclose?.({});
  }
  open() {
    this.readyState = 1;
    this.onopen?.({});
  }
  say(message: unknown) {
    this.onmessage?.({ data: JSON.stringify(message) });
  }
}

function setup(options: { post?: (lines: TranscriptLineOut[]) => Promise<unknown> } = {}) {
  const sockets: Socket[] = [];
  const posts: TranscriptLineOut[][] = [];
  const track = { enabled: true };
  let block: ((b: Float32Array) => void) | null = null;
  const env: TranscriptionEnvironment = {
    mintToken: async () => 'tok',
    postLines: async (_id, lines) => {
      posts.push(lines);
      return options.post?.(lines);
    },
    openSocket: (url) => {
      const s = new Socket(url);
      sockets.push(s);
      return s;
    },
    capture: (_stream, onBlock) => {
      block = onBlock;
      return { rate: 48000, disconnect: () => undefined };
    },
    now: () => Date.now(),
  };
  const states: Array<{ partial: string; active: boolean }> = [];
  const committed: TranscriptLineOut[][] = [];
  const stream = { getAudioTracks: () => [track] } as unknown as MediaStream;
  const run = new LiveTranscription({ meetingId: 'm1', stream, speaker: 'Ann', onCommitted: (l) => committed.push(l), onChange: (s) => states.push(s) }, env);
  return { run, sockets, posts, track, states, committed, block: (b: Float32Array) => block?.(b) };
}

it('resamples to 16 kHz by picking samples, clamps and scales to 16 bits', () => {
  expect(resampleTo16k(new Float32Array(4096), 48000)).toHaveLength(1365);
  expect([...resampleTo16k(new Float32Array([1, 0, 0, -1, 0, 0, 2, 0, 0, -0.5, 0, 0]), 48000)]).toEqual([32767, -32768, 32767, -16384]);
  expect(pcmBase64(new Int16Array([1, -2]))).toBe(btoa(String.fromCharCode(1, 0, 0xfe, 0xff)));
});

it('opens the service with its query and streams audio only while the microphone is on', async () => {
  const t = setup();
  await vi.advanceTimersByTimeAsync(0);
  const socket = t.sockets[0]!;
  expect(new URL(socket.url).searchParams.toString()).toBe('model_id=scribe_v2_realtime&token=tok&audio_format=pcm_16000&commit_strategy=vad&include_timestamps=true');
  expect(speechToTextUrl('x')).toMatch(/\/v1\/speech-to-text\/realtime\?/);
  socket.open();
  t.block(new Float32Array(4096));
  t.track.enabled = false;
  t.block(new Float32Array(4096));
  expect(socket.sent).toHaveLength(1);
  expect(socket.sent[0]).toMatchObject({ message_type: 'input_audio_chunk', commit: false, sample_rate: 16000 });
  expect(t.states.at(-1)).toEqual({ partial: '', active: true });
});

it('shows partial text, posts committed lines with the speaker, and posts nothing for blanks', async () => {
  const t = setup();
  await vi.advanceTimersByTimeAsync(0);
  const socket = t.sockets[0]!;
  socket.open();
  socket.say({ message_type: 'partial_transcript', text: 'hel' });
  expect(t.states.at(-1)?.partial).toBe('hel');
  socket.say({ message_type: 'committed_transcript', text: '   ' });
  socket.say({ message_type: 'committed_transcript_with_timestamps', text: ' hello there ' });
  socket.onmessage?.({ data: 'not json' });
  await vi.advanceTimersByTimeAsync(0);
  expect(t.posts).toEqual([[{ text: 'hello there', speaker: 'Ann' }]]);
  expect(t.committed).toEqual([[{ text: 'hello there', speaker: 'Ann' }]]);
  expect(t.states.at(-1)?.partial).toBe('');
});

it('reconnects after 3, 6 and 9 s within a streak, then gives up; a failure a minute later counts from 1', async () => {
  const t = setup();
  await vi.advanceTimersByTimeAsync(0);
  const waits: number[] = [];
  for (let i = 0; i < 3; i++) {
    const before = t.sockets.length;
    t.sockets.at(-1)!.close();
    let waited = 0;
    while (t.sockets.length === before) {
      await vi.advanceTimersByTimeAsync(1000);
      waited += 1000;
    }
    waits.push(waited);
  }
  expect(waits).toEqual([3000, 6000, 9000]);
  t.sockets.at(-1)!.close();
  await vi.advanceTimersByTimeAsync(60_000);
  expect(t.sockets).toHaveLength(4);
  expect(console.warn).toHaveBeenCalledWith('[live-transcription] giving up after 3 reconnects (socket closed)');

  const fresh = setup();
  await vi.advanceTimersByTimeAsync(0);
  fresh.sockets[0]!.close();
  await vi.advanceTimersByTimeAsync(3000);
  await vi.advanceTimersByTimeAsync(61_000);
  fresh.sockets[1]!.close();
  await vi.advanceTimersByTimeAsync(3000);
  expect(fresh.sockets).toHaveLength(3);
});

it('keeps the 500 oldest of the lines that could not be posted, and sends them with the next line', async () => {
  let fail = true;
  const t = setup({ post: async () => (fail ? Promise.reject(new Error('offline')) : undefined) });
  await vi.advanceTimersByTimeAsync(0);
  const socket = t.sockets[0]!;
  socket.open();
  for (let i = 0; i < 600; i++) {
    socket.say({ message_type: 'committed_transcript', text: `line ${i}` });
    await vi.advanceTimersByTimeAsync(0);
  }
  expect(t.run.pendingLines()).toBe(MAX_PENDING_LINES);
  fail = false;
  socket.say({ message_type: 'committed_transcript', text: 'back' });
  await vi.advanceTimersByTimeAsync(0);
  const last = t.posts.at(-1)!;
  expect([last.length, last[0]!.text, last.at(-1)!.text, t.run.pendingLines()]).toEqual([501, 'line 0', 'back', 0]);
});

it('ending closes the socket without a reconnect and posts what waits', async () => {
  let fail = true;
  const t = setup({ post: async () => (fail ? Promise.reject(new Error('x')) : undefined) });
  await vi.advanceTimersByTimeAsync(0);
  t.sockets[0]!.open();
  t.sockets[0]!.say({ message_type: 'committed_transcript', text: 'one' });
  await vi.advanceTimersByTimeAsync(0);
  fail = false;
  t.run.end();
  await vi.advanceTimersByTimeAsync(30_000);
  expect([t.sockets.length, t.posts.at(-1), t.states.at(-1)]).toEqual([1, [{ text: 'one', speaker: 'Ann' }], { partial: '', active: false }]);
});

it('ending while a post runs posts the lines queued meanwhile once that post is over', async () => {
  let release: () => void = () => undefined;
  const t = setup({ post: (lines) => (lines[0]!.text === 'one' ? new Promise<void>((resolve) => (release = resolve)) : Promise.resolve()) });
  await vi.advanceTimersByTimeAsync(0);
  const socket = t.sockets[0]!;
  socket.open();
  socket.say({ message_type: 'committed_transcript', text: 'one' });
  socket.say({ message_type: 'committed_transcript', text: 'two' });
  t.run.end();
  await vi.advanceTimersByTimeAsync(0);
  expect(t.posts).toEqual([[{ text: 'one', speaker: 'Ann' }]]);
  release();
  await vi.advanceTimersByTimeAsync(0);
  expect([t.posts, t.run.pendingLines()]).toEqual([[[{ text: 'one', speaker: 'Ann' }], [{ text: 'two', speaker: 'Ann' }]], 0]);
});
