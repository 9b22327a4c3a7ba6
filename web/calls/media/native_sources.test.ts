// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { NativeCameraSource, type CameraCanvas } from './native_camera';
import { chooseDevice } from './native_device_list';
import { SampleQueue } from './microphone_queue';
import { UNSUBSCRIBE_GRACE_MS } from './native_store';
import { decodeChunk, NativeMicrophoneSource, PROCESSOR_FRAMES, QUEUE_BUFFERS, type MicrophoneGraph } from './native_microphone';
import { holdNativeSources, nativeCallStream, useNativeSourcesInCall } from './native_sources';

vi.mock('../../app/platform', async (actual) => ({ ...(await actual<object>()), isDesktopShell: () => true }));

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const device = (id: number, name: string, isDefault = false) => ({ id: String(id), name, isDefault });

function fakeTrack() {
  return { readyState: 'live', stop() { this.readyState = 'ended'; } };
}

function cameraFakes() {
  const commands: Array<[string, unknown]> = [];
  const pending: Array<() => void> = [];
  let frameHandler: ((payload: unknown) => void) | null = null;
  const draws: string[] = [];
  const decodes: Array<(image: { width: number; height: number }) => void> = [];
  const canvas = (): CameraCanvas => {
    const track = fakeTrack();
    const stream = { getVideoTracks: () => [track], getTracks: () => [track] } as unknown as MediaStream;
    return { width: 640, height: 480, draw: (_image, filter) => void draws.push(filter), stream };
  };
  const source = new NativeCameraSource({
    invoke: async (command, args) => {
      commands.push([command, args]);
      if (command === 'list-cameras') return [device(0, 'Built-in'), device(1, 'USB')];
      if (command === 'start-camera') await new Promise<void>((resolve) => pending.push(resolve));
      return null;
    },
    listen: async (_event, handler) => {
      frameHandler = handler;
      return () => {
        frameHandler = null;
      };
    },
    makeCanvas: canvas,
    decode: () => new Promise((resolve) => decodes.push(resolve as never)),
  });
  return { source, commands, pending, draws, decodes, frame: (p: unknown) => frameHandler?.(p) };
}

describe('the native camera', () => {
  it('only the later of two overlapping starts marks it running, and no capture is left running in the shell', async () => {
    const { source, commands, pending } = cameraFakes();
    const first = source.start(0);
    await vi.advanceTimersByTimeAsync(0);
    const second = source.start(1);
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await first;
    expect(source.getSnapshot().running).toBe(false);
    pending[1]!();
    await second;
    expect(source.getSnapshot().running).toBe(true);
    expect(commands.map(([c, a]) => (a ? `${c} ${JSON.stringify(a)}` : c))).toEqual([
      'stop-camera',
      'start-camera {"index":0}',
      'stop-camera',
      'start-camera {"index":1}',
    ]);
  });

  it('keeps running when a subscriber comes back within 300 ms, and stops 300 ms after the last one leaves', async () => {
    const { source, commands, pending } = cameraFakes();
    const leave = source.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await vi.advanceTimersByTimeAsync(0);
    expect(source.getSnapshot().running).toBe(true);
    leave();
    await vi.advanceTimersByTimeAsync(299);
    const again = source.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(1000);
    expect(source.getSnapshot().running).toBe(true);
    again();
    await vi.advanceTimersByTimeAsync(300);
    expect([source.getSnapshot().running, commands.at(-1)?.[0]]).toEqual([false, 'stop-camera']);
  });

  it('stays running for the call when the prejoin that started it closes, and stops once the call is left', async () => {
    const { source, commands, pending } = cameraFakes();
    const prejoin = source.subscribe(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await vi.advanceTimersByTimeAsync(0);
    const [track] = source.getSnapshot().videoStream!.getVideoTracks();
    // Joining: the prejoin closes as the call takes the sources, in one step.
    const call = renderHook(({ inCall }) => useNativeSourcesInCall(inCall, [source]), { initialProps: { inCall: false } });
    act(() => {
      prejoin();
      call.rerender({ inCall: true });
    });
    await vi.advanceTimersByTimeAsync(1000);
    expect([source.getSnapshot().running, track!.readyState, commands.filter(([c]) => c === 'start-camera')]).toEqual([true, 'live', [['start-camera', { index: 0 }]]]);
    call.rerender({ inCall: false });
    await vi.advanceTimersByTimeAsync(300);
    expect([source.getSnapshot().running, track!.readyState, commands.at(-1)?.[0]]).toEqual([false, 'ended', 'stop-camera']);
  });

  it('keeps running for a call while another call that shared it ends, and stops once both are gone', async () => {
    const { source, pending } = cameraFakes();
    const first = renderHook(({ inCall }) => useNativeSourcesInCall(inCall, [source]), { initialProps: { inCall: true } });
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await vi.advanceTimersByTimeAsync(0);
    const [track] = source.getSnapshot().videoStream!.getVideoTracks();
    const second = renderHook(({ inCall }) => useNativeSourcesInCall(inCall, [source]), { initialProps: { inCall: true } });
    first.unmount();
    await vi.advanceTimersByTimeAsync(1000);
    expect([source.getSnapshot().running, track!.readyState]).toEqual([true, 'live']);
    second.unmount();
    await vi.advanceTimersByTimeAsync(300);
    expect([source.getSnapshot().running, track!.readyState]).toEqual([false, 'ended']);
  });

  it('counts each subscription, also of one listener twice', async () => {
    const { source, pending } = cameraFakes();
    const listener = () => undefined;
    const leaveOne = source.subscribe(listener);
    const leaveOther = source.subscribe(listener);
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await vi.advanceTimersByTimeAsync(0);
    leaveOne();
    leaveOne();
    await vi.advanceTimersByTimeAsync(1000);
    expect(source.getSnapshot().running).toBe(true);
    leaveOther();
    await vi.advanceTimersByTimeAsync(300);
    expect(source.getSnapshot().running).toBe(false);
  });

  it('drops frames while one decodes, and blurs from the next frame on', async () => {
    const { source, pending, draws, decodes, frame } = cameraFakes();
    const started = source.start(0);
    await vi.advanceTimersByTimeAsync(0);
    pending[0]!();
    await started;
    frame('data:image/jpeg;base64,AAA');
    frame('data:image/jpeg;base64,BBB');
    expect(decodes).toHaveLength(1);
    source.setVideoEffect('blur');
    decodes[0]!({ width: 640, height: 480 });
    await vi.advanceTimersByTimeAsync(0);
    source.setVideoEffect('none');
    frame('data:image/jpeg;base64,CCC');
    decodes[1]!({ width: 640, height: 480 });
    await vi.advanceTimersByTimeAsync(0);
    expect(draws).toEqual(['blur(10px)', 'none']);
  });
});

describe('choosing a device after a new list', () => {
  it.each([
    ['follows the selected name when the order changed', [device(0, 'USB'), device(1, 'Built-in')], 1, 'USB', false, 0],
    ['keeps a valid selection whose name is gone', [device(0, 'A'), device(1, 'B')], 1, 'Old', false, 1],
    ['takes the first camera when nothing was chosen', [device(0, 'A'), device(1, 'B', true)], null, null, false, 0],
    ['takes the default microphone when nothing was chosen', [device(0, 'A'), device(1, 'B', true)], null, null, true, 1],
    ['takes the first when the chosen position is gone', [device(0, 'A')], 3, 'Gone', false, 0],
    ['keeps nothing chosen on an empty list', [], null, null, false, null],
  ])('%s', (_name, devices, index, name, preferDefault, chosen) => {
    expect(chooseDevice(devices, { index, name }, preferDefault)).toBe(chosen);
  });
});

describe('the native microphone', () => {
  const floats = (...values: number[]) => {
    const bytes = new Uint8Array(new Float32Array(values).buffer);
    return btoa(String.fromCharCode(...bytes));
  };

  it('reads little-endian floats', () => {
    expect([...decodeChunk(floats(0.5, -1, 0.25))]).toEqual([0.5, -1, 0.25]);
  });

  /** A graph that queues what it is given as the audio thread's queue does; `caps` notes each queue's cap. */
  function queueGraph(caps: number[]) {
    const queues: SampleQueue[] = [];
    const closed: boolean[] = [];
    const makeGraph = (_format: unknown, cap: number): Promise<MicrophoneGraph> => {
      caps.push(cap);
      const queue = new SampleQueue(cap);
      const n = queues.push(queue) - 1;
      closed.push(false);
      return Promise.resolve({
        stream: {} as MediaStream,
        push: (chunk) => queue.push(chunk),
        resume: async () => undefined,
        suspended: () => false,
        close: () => {
          closed[n] = true;
          queue.clear();
        },
      });
    };
    return { queues, closed, makeGraph };
  }

  // The shell's `chunkSize` counts sample values, not bytes: each poll may take up to four
  // processor buffers, and what comes back is queued and played as that many samples.
  it.each([1, 2])('asks for four processor buffers of samples with %i channel(s) and queues them whole', async (channels) => {
    const asked: unknown[] = [];
    const caps: number[] = [];
    let reply: ((text: string) => void) | null = null;
    const graph = queueGraph(caps);
    const mic = new NativeMicrophoneSource({
      invoke: (command, args) => {
        if (command === 'start-microphone') return Promise.resolve({ sample_rate: 48000, channels });
        if (command !== 'get-microphone-chunk') return Promise.resolve(null);
        asked.push(args);
        return new Promise((r) => (reply = r as never));
      },
      makeGraph: graph.makeGraph,
    });
    await mic.start(0);
    await vi.advanceTimersByTimeAsync(20);
    const values = PROCESSOR_FRAMES * channels * 4;
    expect([asked, caps]).toEqual([[{ chunkSize: values }], [PROCESSOR_FRAMES * channels * QUEUE_BUFFERS]]);
    reply!(floats(...Array.from({ length: values }, (_, i) => i + 1)));
    await vi.advanceTimersByTimeAsync(0);
    const queue = graph.queues[0]!;
    expect(queue.length).toBe(values);
    const outputs = Array.from({ length: channels }, () => new Float32Array(PROCESSOR_FRAMES));
    queue.pull(outputs);
    expect([outputs[0]![0], outputs[channels - 1]![PROCESSOR_FRAMES - 1], queue.length]).toEqual([1, PROCESSOR_FRAMES * channels, values - PROCESSOR_FRAMES * channels]);
    mic.stop();
  });

  it('polls every 20 ms with one request at a time and plays what comes', async () => {
    const chunks: Array<(text: string) => void> = [];
    const graph = queueGraph([]);
    const mic = new NativeMicrophoneSource({
      invoke: (command) =>
        command === 'start-microphone' ? Promise.resolve({ sample_rate: 48000, channels: 1 }) : command === 'get-microphone-chunk' ? new Promise((r) => chunks.push(r as never)) : Promise.resolve(null),
      makeGraph: graph.makeGraph,
    });
    await mic.start(0);
    await vi.advanceTimersByTimeAsync(60);
    expect(chunks).toHaveLength(1);
    chunks[0]!(floats(0.5, 0.25));
    await vi.advanceTimersByTimeAsync(20);
    const queue = graph.queues[0]!;
    expect([chunks.length, queue.length]).toEqual([2, 2]);
    const out = new Float32Array(4);
    queue.pull([out]);
    expect([[...out], queue.length]).toEqual([[0.5, 0.25, 0, 0], 0]);
    mic.stop();
    chunks[1]!(floats(1));
    await vi.advanceTimersByTimeAsync(100);
    expect([queue.length, graph.closed, chunks.length, mic.getSnapshot().audioStream]).toEqual([0, [true], 2, null]);
  });

  it.each([
    ['a stop while the graph is being built', 'stop', ['start-microphone', 'stop-microphone'], null],
    ['a graph that cannot be built', 'fail', ['start-microphone', 'stop-microphone'], 'No audio worklet here.'],
  ])('leaves no capture running in the shell after %s', async (_name, outcome, commands, error) => {
    const sent: string[] = [];
    let build: { resolve: (graph: MicrophoneGraph) => void; reject: (error: Error) => void } | null = null;
    const graph = queueGraph([]);
    const mic = new NativeMicrophoneSource({
      invoke: (command) => {
        sent.push(command);
        return Promise.resolve(command === 'start-microphone' ? { sample_rate: 48000, channels: 1 } : '');
      },
      makeGraph: (format, cap) => new Promise((resolve, reject) => (build = { resolve: (g) => resolve(g), reject })).then(() => graph.makeGraph(format, cap)),
    });
    const started = mic.start(0);
    await vi.advanceTimersByTimeAsync(0);
    if (outcome === 'stop') {
      mic.stop();
      build!.resolve({} as MicrophoneGraph);
    } else build!.reject(new Error('no audio worklet here'));
    await started;
    await vi.advanceTimersByTimeAsync(100);
    expect([sent, graph.closed.every(Boolean), mic.getSnapshot().audioStream, mic.getSnapshot().error]).toEqual([commands, true, null, error]);
  });
});

describe('the native tracks of a call joined without the prejoin', () => {
  function sources() {
    const commands: string[] = [];
    const camera = cameraFakes();
    const cameraStarts = camera.pending;
    const mic = new NativeMicrophoneSource({
      invoke: async (command) => {
        commands.push(command);
        if (command === 'list-microphones') return [device(0, 'Monitor'), device(1, 'Default', true)];
        if (command === 'start-microphone') return { sample_rate: 48000, channels: 1 };
        return command === 'get-microphone-chunk' ? '' : null;
      },
      makeGraph: async () => {
        const track = { kind: 'audio', ...fakeTrack() };
        const stream = { getAudioTracks: () => [track], getTracks: () => [track] } as unknown as MediaStream;
        return { stream, push: () => undefined, resume: async () => undefined, suspended: () => false, close: () => track.stop() };
      },
    });
    const make = (tracks: MediaStreamTrack[]) => ({ getTracks: () => tracks }) as unknown as MediaStream;
    // Each start of the camera is let through as soon as the fakes ask for it.
    const stream = async (video: boolean) => {
      const got = nativeCallStream(video, { camera: camera.source, microphone: mic }, make);
      for (let i = 0; i < 5; i++) {
        await vi.advanceTimersByTimeAsync(0);
        cameraStarts.splice(0).forEach((go) => go());
      }
      return got;
    };
    return { stream, make, starts: cameraStarts, mic, camera: camera.source, commands: () => [...commands, ...camera.commands.map(([c]) => c)] };
  }

  it('starts the default microphone and the camera for a video call, and shares them with a second call', async () => {
    const { stream, mic, camera, commands } = sources();
    const first = await stream(true);
    expect(first!.getTracks().map((t) => (t as unknown as { readyState: string }).readyState)).toEqual(['live', 'live']);
    expect([mic.getSnapshot().selectedIndex, camera.getSnapshot().running]).toEqual([1, true]);
    const startsBefore = commands().filter((c) => c.startsWith('start-')).length;
    // A second call answered while the first is held: the same tracks, nothing started again.
    const second = await stream(true);
    expect(second!.getTracks()).toEqual(first!.getTracks());
    expect(commands().filter((c) => c.startsWith('start-'))).toHaveLength(startsBefore);
    mic.stop();
  });

  it('keeps the tracks a call takes when a screen that just closed left their stop pending', async () => {
    const { make, starts, mic, camera } = sources();
    // The prejoin shown for a moment before the join: it takes the camera and closes at once.
    camera.subscribe(() => undefined)();
    const release = holdNativeSources([camera, mic]);
    const got = nativeCallStream(true, { camera, microphone: mic }, make);
    // The camera's start answers late, after the closed screen's stop would have run.
    await vi.advanceTimersByTimeAsync(UNSUBSCRIBE_GRACE_MS + 100);
    for (let i = 0; i < 5; i++) {
      starts.splice(0).forEach((go) => go());
      await vi.advanceTimersByTimeAsync(0);
    }
    const tracks = (await got)!.getTracks();
    await vi.advanceTimersByTimeAsync(UNSUBSCRIBE_GRACE_MS + 100);
    expect([tracks.length, ...tracks.map((t) => t.readyState), camera.getSnapshot().running]).toEqual([2, 'live', 'live', true]);
    release();
    await vi.advanceTimersByTimeAsync(UNSUBSCRIBE_GRACE_MS + 100);
    expect(camera.getSnapshot().running).toBe(false);
    mic.stop();
  });

  it('leaves the camera alone for a voice call', async () => {
    const { stream, camera, mic } = sources();
    const got = await stream(false);
    expect([got!.getTracks().length, camera.getSnapshot().running]).toEqual([1, false]);
    mic.stop();
  });

  it('answers null when no source gives a track', async () => {
    const none = { ensureStream: async () => null };
    expect(await nativeCallStream(true, { camera: none, microphone: none })).toBeNull();
  });
});
