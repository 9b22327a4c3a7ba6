import { act, renderHook, waitFor } from '@testing-library/react';
import { useAvatarSpeech, audioUrlFromBase64 } from './use_avatar_speech';

/** Stands in for the page's audio element: plays when asked, and the test says when it ends. */
class FakeAudio extends EventTarget {
  static made: FakeAudio[] = [];
  static refusePlay = false;
  duration = NaN;
  paused = true;
  src: string;
  constructor(src: string) {
    super();
    this.src = src;
    FakeAudio.made.push(this);
  }
  play() {
    if (FakeAudio.refusePlay) return Promise.reject(new DOMException('not allowed', 'NotAllowedError'));
    this.paused = false;
    this.dispatchEvent(new Event('play'));
    return Promise.resolve();
  }
  pause() {
    if (this.paused) return;
    this.paused = true;
    this.dispatchEvent(new Event('pause'));
  }
  removeAttribute(name: string) {
    if (name === 'src') this.src = '';
  }
  metadata(duration: number) {
    this.duration = duration;
    this.dispatchEvent(new Event('loadedmetadata'));
  }
  end() {
    this.paused = true;
    this.dispatchEvent(new Event('ended'));
  }
}

const revoked: string[] = [];
let urls = 0;

beforeEach(() => {
  FakeAudio.made = [];
  FakeAudio.refusePlay = false;
  revoked.length = 0;
  vi.stubGlobal('Audio', FakeAudio);
  // The test document has no object addresses: the page's own hand them out and take them back.
  Object.assign(URL, {
    createObjectURL: () => `blob:test/${(urls += 1)}`,
    revokeObjectURL: (url: string) => void revoked.push(url),
  });
  urls = 0;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const blobAudio = () => vi.fn(async () => ({ audioUrl: audioUrlFromBase64(btoa('RIFF'), 'audio/wav') }));

describe('useAvatarSpeech', () => {
  it('speaks: speaking while the audio plays, boundaries over its duration, address revoked when dropped', async () => {
    const fetchAudio = blobAudio();
    const { result, unmount } = renderHook(() => useAvatarSpeech({ fetchAudio }));
    await act(() => result.current.speak('Hello there'));
    expect(fetchAudio).toHaveBeenCalledWith('Hello there');
    const audio = FakeAudio.made[0]!;
    expect(audio.src).toMatch(/^blob:/);
    expect(result.current.speaking).toBe(true);
    act(() => audio.metadata(2.5));
    expect(result.current.wordBoundaries).toEqual([
      { charIndex: 0, charLength: 0, elapsedTime: 0, name: 'word' },
      { charIndex: 11, charLength: 0, elapsedTime: 2500, name: 'word' },
    ]);
    act(() => audio.end());
    expect(result.current.speaking).toBe(false);
    expect(revoked).toEqual([]);
    unmount();
    expect(revoked).toEqual(['blob:test/1']);
  });

  it.each([[NaN], [0], [Infinity]])('audio without a duration (%s) spreads the text at 60 ms a character', async (duration) => {
    const { result } = renderHook(() => useAvatarSpeech({ fetchAudio: blobAudio() }));
    await act(() => result.current.speak('abcde'));
    act(() => FakeAudio.made[0]!.metadata(duration));
    expect(result.current.wordBoundaries[1]!.elapsedTime).toBe(300);
  });

  it('a new text stops the first audio at once', async () => {
    const { result } = renderHook(() => useAvatarSpeech({ fetchAudio: blobAudio() }));
    await act(() => result.current.speak('first'));
    const first = FakeAudio.made[0]!;
    await act(() => result.current.speak('second'));
    expect(first.paused).toBe(true);
    expect(first.src).toBe('');
    expect(revoked).toEqual(['blob:test/1']);
    expect(FakeAudio.made[1]!.paused).toBe(false);
    expect(result.current).toMatchObject({ speaking: true, text: 'second' });
  });

  it('an answer that arrives after a cancel is dropped, its address revoked', async () => {
    let answer!: (value: { audioUrl: string }) => void;
    const fetchAudio = vi.fn(() => new Promise<{ audioUrl: string }>((resolve) => (answer = resolve)));
    const { result } = renderHook(() => useAvatarSpeech({ fetchAudio }));
    let speaking!: Promise<void>;
    act(() => void (speaking = result.current.speak('late')));
    act(() => result.current.cancel());
    await act(async () => {
      answer({ audioUrl: 'blob:test/late' });
      await speaking;
    });
    expect(FakeAudio.made).toEqual([]);
    expect(revoked).toEqual(['blob:test/late']);
    expect(result.current.speaking).toBe(false);
  });

  it.each([
    ['the audio cannot be fetched', () => Promise.reject(new Error('503')), false],
    ['playback is refused', () => Promise.resolve({ audioUrl: 'blob:test/refused' }), true],
  ])('fails quietly when %s', async (_, fetchAudio, refuse) => {
    FakeAudio.refusePlay = refuse;
    const { result } = renderHook(() => useAvatarSpeech({ fetchAudio }));
    await act(() => result.current.speak('Tell me about yourself'));
    expect(result.current).toMatchObject({ speaking: false, text: '', wordBoundaries: [], audioLevel: 0 });
    if (refuse) expect(revoked).toEqual(['blob:test/refused']);
  });

  it('measures loudness every frame through an analyser of 64 bins, and stops at the end', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => frames.push(cb));
    vi.stubGlobal('cancelAnimationFrame', () => undefined);
    const analyser = {
      fftSize: 0,
      get frequencyBinCount() {
        return this.fftSize / 2;
      },
      connect: vi.fn(),
      getByteFrequencyData: (bins: Uint8Array) => bins.fill(0).fill(255, 0, bins.length / 2),
    };
    const close = vi.fn(() => Promise.resolve());
    class FakeContext {
      destination = {};
      createAnalyser = () => analyser;
      createMediaElementSource = () => ({ connect: vi.fn() });
      close = close;
    }
    vi.stubGlobal('AudioContext', FakeContext);
    const { result } = renderHook(() => useAvatarSpeech({ fetchAudio: blobAudio() }));
    await act(() => result.current.speak('loud'));
    expect(analyser.fftSize).toBe(64);
    act(() => frames.shift()!(0));
    expect(result.current.audioLevel).toBeCloseTo(0.5);
    act(() => FakeAudio.made[0]!.end());
    expect(result.current.audioLevel).toBe(0);
    act(() => result.current.cancel());
    expect(close).toHaveBeenCalled();
  });

  it('leaving the page stops the speech', async () => {
    const { result, unmount } = renderHook(() => useAvatarSpeech({ fetchAudio: blobAudio() }));
    await act(() => result.current.speak('bye'));
    unmount();
    await waitFor(() => expect(FakeAudio.made[0]!.paused).toBe(true));
  });
});
