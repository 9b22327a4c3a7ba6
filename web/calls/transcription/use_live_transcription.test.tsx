import { renderHook } from '@testing-library/react';
import { useLiveTranscription } from './use_live_transcription';

const runs: Array<{ meetingId: string; ended: boolean }> = [];
let allowed = true;

vi.mock('../../app/permissions', () => ({ useAiFeatureEnabled: (feature: string) => feature === 'meetingTranscription' && allowed }));
vi.mock('./live_transcription', () => ({
  LiveTranscription: class {
    record: { meetingId: string; ended: boolean };
    constructor(options: { meetingId: string }) {
      this.record = { meetingId: options.meetingId, ended: false };
      runs.push(this.record);
    }
    end() {
      this.record.ended = true;
    }
  },
}));

const withAudio = { getAudioTracks: () => [{}] } as unknown as MediaStream;
const silent = { getAudioTracks: () => [] } as unknown as MediaStream;

beforeEach(() => {
  runs.length = 0;
  allowed = true;
});

it.each([
  ['the policy forbids it', false, withAudio, true, 0],
  ['the stream has no audio', true, silent, true, 0],
  ['it is turned off', true, withAudio, false, 0],
  ['everything allows it', true, withAudio, true, 1],
])('runs only when allowed: %s', (_name, policy, stream, enabled, count) => {
  allowed = policy;
  renderHook(() => useLiveTranscription({ meetingId: 'm1', stream, speaker: 'Ann', enabled }));
  expect(runs).toHaveLength(count);
});

it('ends the run and starts a new one when the meeting changes, and ends it on unmount', () => {
  const { rerender, unmount } = renderHook((meetingId: string) => useLiveTranscription({ meetingId, stream: withAudio, speaker: 'Ann' }), { initialProps: 'm1' });
  rerender('m2');
  unmount();
  expect(runs).toEqual([
    { meetingId: 'm1', ended: true },
    { meetingId: 'm2', ended: true },
  ]);
});
