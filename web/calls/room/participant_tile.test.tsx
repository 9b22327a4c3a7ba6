import { render } from '@testing-library/react';
import { ParticipantTile } from './participant_tile';
import type { Tile } from './tiles';

/** A member's stream as the call engine keeps it: one object whose tracks come and go. */
class FakeStream {
  private tracks: MediaStreamTrack[];
  constructor(tracks: MediaStreamTrack[] = []) {
    this.tracks = [...tracks];
  }
  getTracks = () => [...this.tracks];
  getAudioTracks = () => this.tracks.filter((t) => t.kind === 'audio');
  getVideoTracks = () => this.tracks.filter((t) => t.kind === 'video');
  addTrack = (t: MediaStreamTrack) => void this.tracks.push(t);
  removeTrack = (t: MediaStreamTrack) => void (this.tracks = this.tracks.filter((x) => x !== t));
}

const track = (kind: 'audio' | 'video') => ({ kind, enabled: true, muted: false, readyState: 'live' }) as unknown as MediaStreamTrack;

const tileOf = (stream: MediaStream, isLocal = false): Tile => ({
  tileKey: isLocal ? 'self' : 'p2',
  participantId: isLocal ? 'self' : 'p2',
  name: 'Mona',
  stream,
  isLocal,
  isScreenTile: false,
  videoEnabled: true,
  audioOn: true,
  isSpeaking: false,
  isHost: false,
  isScreenSharing: false,
  raisedHand: false,
});

const media = (container: HTMLElement) =>
  [...container.querySelectorAll<HTMLMediaElement>('audio, video')].map((e) => ({
    tag: e.tagName.toLowerCase(),
    muted: e.muted,
    source: e.srcObject as MediaStream | null,
    kinds: (e.srcObject as MediaStream | null)?.getTracks().map((t) => t.kind) ?? [],
  }));

/** The elements that make the member's sound heard: unmuted and playing a sound track. */
const audible = (container: HTMLElement) => media(container).filter((m) => !m.muted && m.kinds.includes('audio'));

beforeEach(() => {
  vi.stubGlobal('MediaStream', FakeStream);
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(async () => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("plays a remote member's camera, once it joins their stream, from a fresh stream of its own, and their sound from the same element throughout", () => {
  const mic = track('audio');
  const stream = new FakeStream([mic]) as unknown as MediaStream;
  const { container, rerender } = render(<ParticipantTile tile={tileOf(stream)} />);
  const [before] = audible(container);
  expect(audible(container)).toHaveLength(1);
  expect(before!.kinds).toEqual(['audio']);

  const camera = track('video');
  stream.addTrack(camera);
  rerender(<ParticipantTile tile={{ ...tileOf(stream) }} />);
  const video = media(container).find((m) => m.tag === 'video')!;
  expect(video.source).not.toBe(stream);
  expect(video.source!.getTracks()).toEqual([camera]);
  expect(video.muted).toBe(true);
  // Heard once, from the element that already played it.
  const after = audible(container);
  expect(after).toHaveLength(1);
  expect(after[0]!.source).toBe(before!.source);
  expect(after[0]!.source!.getTracks()).toEqual([mic]);
});

it('keeps the picture stream while the tracks stay and makes a new one when the camera changes', () => {
  const first = track('video');
  const stream = new FakeStream([track('audio'), first]) as unknown as MediaStream;
  const { container, rerender } = render(<ParticipantTile tile={tileOf(stream)} />);
  const picture = () => media(container).find((m) => m.tag === 'video')!.source!;
  const shown = picture();
  rerender(<ParticipantTile tile={{ ...tileOf(stream), isSpeaking: true }} />);
  expect(picture()).toBe(shown);

  const next = track('video');
  stream.removeTrack(first);
  stream.addTrack(next);
  rerender(<ParticipantTile tile={{ ...tileOf(stream) }} />);
  expect(picture()).not.toBe(shown);
  expect(picture().getTracks()).toEqual([next]);
});

it('plays one\'s own tile muted from a fresh stream of every track it sends, made again when the camera comes on', () => {
  const stream = new FakeStream([track('audio')]) as unknown as MediaStream;
  const { container, rerender } = render(<ParticipantTile tile={{ ...tileOf(stream, true), videoEnabled: false }} />);
  expect(media(container)).toEqual([]);
  stream.addTrack(track('video'));
  rerender(<ParticipantTile tile={tileOf(stream, true)} />);
  const [shown, ...rest] = media(container);
  expect(rest).toEqual([]);
  expect([shown!.tag, shown!.muted, shown!.kinds]).toEqual(['video', true, ['audio', 'video']]);
  expect(shown!.source).not.toBe(stream);
});
