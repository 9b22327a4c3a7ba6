// @vitest-environment jsdom
import { MeetingRecorder, recordedAudioStreams, recordingFileName, type RecorderEnvironment } from './meeting_recorder';

class Track {
  readyState = 'live';
  private ended: Array<() => void> = [];
  constructor(readonly kind: string) {}
  stop() {
    this.readyState = 'ended';
  }
  addEventListener(_e: string, f: () => void) {
    this.ended.push(f);
  }
  end() {
    this.readyState = 'ended';
    this.ended.forEach((f) => f());
  }
}
const streamOf = (...tracks: Track[]) =>
  ({ getTracks: () => tracks, getVideoTracks: () => tracks.filter((t) => t.kind === 'video'), getAudioTracks: () => tracks.filter((t) => t.kind === 'audio') }) as unknown as MediaStream;

class Recorder {
  state = 'inactive';
  ondataavailable: ((e: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor(readonly type: string | null) {}
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    setTimeout(() => this.onstop?.(), 0);
  }
}

function env(options: { mp4?: boolean; data?: boolean } = {}) {
  const uploads: File[] = [];
  const connected: MediaStream[] = [];
  const screenVideo = new Track('video');
  let recorder: Recorder | null = null;
  const e: Partial<RecorderEnvironment> = {
    getDisplayMedia: async () => streamOf(screenVideo),
    inShell: () => false,
    makeMix: () => ({
      destinationStream: streamOf(new Track('audio')),
      connect: (s) => {
        connected.push(s);
        return { disconnect: () => connected.splice(connected.indexOf(s), 1) };
      },
      close: () => undefined,
    }),
    isTypeSupported: (t) => (options.mp4 ? t.startsWith('video/mp4') : t.startsWith('video/webm')),
    makeRecorder: (_s, type) => {
      recorder = new Recorder(type);
      return recorder as unknown as MediaRecorder;
    },
    makeStream: (tracks) => streamOf(...(tracks as unknown as Track[])),
    upload: async (file) => {
      uploads.push(file);
      return { id: 'f1' } as never;
    },
    now: () => new Date('2026-12-16T20:05:09.123Z'),
  };
  return { e, uploads, connected, screenVideo, data: () => recorder!.ondataavailable!({ data: new Blob(['x']) }) };
}

it('names the file by the stop time and the chosen type', () => {
  expect(recordingFileName('video/mp4', new Date('2026-12-16T20:05:09Z'))).toBe('meeting-recording-2026-12-16-20-05-09.mp4');
  expect(recordingFileName('video/webm;codecs=vp9,opus', new Date('2026-12-16T20:05:09Z'))).toBe('meeting-recording-2026-12-16-20-05-09.webm');
});

it.each([
  [true, 'video/mp4', 'mp4'],
  [false, 'video/webm', 'webm'],
])('with mp4 support %s, uploads one %s file however often it is stopped', async (mp4, type, ext) => {
  const t = env({ mp4 });
  const recorder = new MeetingRecorder({ meetingId: 'm1' }, t.e);
  await recorder.start();
  t.data();
  const [a, b] = await Promise.all([recorder.stop(), recorder.stop()]);
  expect([a, b, t.uploads.length, t.uploads[0]!.type, t.uploads[0]!.name.endsWith(ext)]).toEqual([{ id: 'f1' }, { id: 'f1' }, 1, type, true]);
  expect(t.screenVideo.readyState).toBe('ended');
});

it('uploads nothing when nothing was recorded', async () => {
  const t = env();
  const recorder = new MeetingRecorder({ meetingId: 'm1' }, t.e);
  await recorder.start();
  expect(await recorder.stop()).toBeNull();
  expect(t.uploads).toEqual([]);
});

it('keeps the mix to the streams it is given', async () => {
  const t = env();
  const recorder = new MeetingRecorder({ meetingId: 'm1' }, t.e);
  await recorder.start();
  const a = streamOf(new Track('audio'));
  const b = streamOf(new Track('audio'));
  const silent = streamOf(new Track('video'));
  recorder.updateAudioStreams([a, b, silent]);
  recorder.updateAudioStreams([b]);
  expect(t.connected).toEqual([b]);
});

it('stops, uploads and tells the room when the user ends the screen capture', async () => {
  const t = env();
  const ended = vi.fn();
  const recorder = new MeetingRecorder({ meetingId: 'm1', onCaptureEnded: ended }, t.e);
  await recorder.start();
  t.data();
  t.screenVideo.end();
  await vi.waitFor(() => expect(ended).toHaveBeenCalled());
  expect(t.uploads).toHaveLength(1);
});

it('fails clearly without a way to capture the screen', async () => {
  const recorder = new MeetingRecorder({ meetingId: 'm1' }, { ...env().e, getDisplayMedia: undefined });
  await expect(recorder.start()).rejects.toThrow('Screen capture is not supported on this platform');
  const noVideo = new MeetingRecorder({ meetingId: 'm1' }, { ...env().e, getDisplayMedia: async () => streamOf(new Track('audio')) });
  await expect(noVideo.start()).rejects.toThrow('Screen capture is not supported on this platform');
});

describe('a muted local member', () => {
  const mic = () => streamOf(new Track('audio'));

  it.each([
    ['on', true, ['local', 'remote']],
    ['muted', false, ['remote']],
  ])('with the microphone %s, the mix holds the local voice only while it is on', async (_state, audioEnabled, expected) => {
    const t = env();
    const recorder = new MeetingRecorder({ meetingId: 'm1' }, t.e);
    await recorder.start();
    const local = mic();
    const remote = mic();
    recorder.updateAudioStreams(recordedAudioStreams({ stream: local, audioEnabled }, [{ stream: remote }]));
    expect(t.connected.map((s) => (s === local ? 'local' : 'remote'))).toEqual(expected);
  });

  it('leaves the recording while muted and comes back on unmute; the others stay throughout', async () => {
    const t = env();
    const recorder = new MeetingRecorder({ meetingId: 'm1' }, t.e);
    await recorder.start();
    const local = mic();
    const remote = [{ stream: mic() }];
    const feed = (audioEnabled: boolean) => {
      recorder.updateAudioStreams(recordedAudioStreams({ stream: local, audioEnabled }, remote));
      return [...t.connected];
    };
    // The track stays enabled throughout: muting through the relay leaves it so.
    expect([feed(true), feed(false), feed(true)]).toEqual([
      [local, remote[0]!.stream],
      [remote[0]!.stream],
      [remote[0]!.stream, local],
    ]);
  });
});
