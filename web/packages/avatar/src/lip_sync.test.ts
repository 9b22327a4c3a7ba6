import { LipSync } from './lip_sync';

const quiet = { speaking: false, text: '', wordBoundaries: [], audioLevel: 0 };

describe('LipSync', () => {
  it('eases towards the spoken viseme by a quarter a frame and back to rest by 0.08', () => {
    const sync = new LipSync();
    const speaking = { speaking: true, text: 'aaaa', wordBoundaries: [], audioLevel: 0 };
    sync.step(1000, speaking);
    expect(sync.weights.viseme_aa).toBeCloseTo(0.25);
    expect(sync.weights.viseme_sil).toBeCloseTo(0.75);
    sync.step(1016, quiet);
    expect(sync.weights.viseme_aa).toBeCloseTo(0.25 * 0.92);
    expect(sync.weights.viseme_sil).toBeCloseTo(0.75 + 0.25 * 0.08);
  });

  it('times the text from when speech starts, and again when the text changes', () => {
    const sync = new LipSync();
    const boundaries = [
      { charIndex: 0, charLength: 0, elapsedTime: 0, name: 'word' as const },
      { charIndex: 2, charLength: 0, elapsedTime: 200, name: 'word' as const },
    ];
    // 'ab': the 'b' is reached 100 ms after speech starts, whatever the clock reads.
    for (let t = 5000; t <= 5150; t += 10) sync.step(t, { speaking: true, text: 'ab', wordBoundaries: boundaries, audioLevel: 0 });
    expect(sync.weights.viseme_PP).toBeGreaterThan(0.8);
    expect(sync.weights.viseme_aa).toBeLessThan(0.2);
    for (let t = 5160; t <= 5250; t += 10) sync.step(t, { speaking: true, text: 'ob', wordBoundaries: boundaries, audioLevel: 0 });
    expect(sync.weights.viseme_O).toBeGreaterThan(0.9);
  });

  it('keeps one small map over many frames', () => {
    const sync = new LipSync();
    const input = { speaking: true, text: 'The quick brown fox jumps over the lazy dog.', wordBoundaries: [], audioLevel: 0.6 };
    for (let f = 0; f < 2000; f += 1) sync.step(f * 16, input);
    expect(Object.keys(sync.weights).length).toBeLessThanOrEqual(16);
  });
});
