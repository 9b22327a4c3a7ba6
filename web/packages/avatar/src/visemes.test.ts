import { REST_POSE, blend, blendInto, characterPosition, speakingTarget, visemeAt, type WordBoundary } from './visemes';

const boundary = (charIndex: number, elapsedTime: number): WordBoundary => ({ charIndex, charLength: 0, elapsedTime, name: 'word' });

describe('visemeAt', () => {
  it.each([
    ['the', 0, 'TH'],
    ['Church', 0, 'CH'],
    ['shop', 0, 'CH'],
    ['sing', 2, 'nn'],
    ['sing', 3, 'kk'],
    ['a', 0, 'aa'], ['E', 0, 'E'], ['i', 0, 'I'], ['o', 0, 'O'], ['u', 0, 'U'],
    ['b', 0, 'PP'], ['m', 0, 'PP'], ['p', 0, 'PP'],
    ['f', 0, 'FF'], ['v', 0, 'FF'],
    ['d', 0, 'DD'], ['t', 0, 'DD'],
    ['n', 0, 'nn'],
    ['k', 0, 'kk'], ['g', 0, 'kk'], ['q', 0, 'kk'],
    ['c', 0, 'CH'], ['j', 0, 'CH'],
    ['s', 0, 'SS'], ['z', 0, 'SS'],
    ['r', 0, 'RR'], ['l', 0, 'RR'],
    ['w', 0, 'U'], ['y', 0, 'I'],
    ['h', 0, 'sil'], ['x', 0, 'sil'],
    ['7', 0, 'sil'], ['?', 0, 'sil'], [' ', 0, 'sil'], ['é', 0, 'sil'],
    ['abc', -1, 'sil'], ['abc', 3, 'sil'], ['', 0, 'sil'],
  ])('%j at %i is %s', (text, index, viseme) => {
    expect(visemeAt(text, index)).toBe(viseme);
  });
});

describe('characterPosition', () => {
  const text = 'x'.repeat(100);
  it.each([
    ['empty text', '', [], 5000, 0],
    ['no boundaries: 12 characters a second', text, [], 1000, 12],
    ['no boundaries: never past the last character', text, [], 60_000, 99],
    ['two boundaries spread the text evenly', text, [boundary(0, 0), boundary(100, 6000)], 3000, 50],
    ['at the first boundary', text, [boundary(0, 0), boundary(100, 6000)], 0, 0],
    ['before the first boundary clamps to it', text, [boundary(10, 500), boundary(100, 6000)], 0, 10],
    ['unsorted boundaries are sorted by time', text, [boundary(100, 6000), boundary(0, 0)], 1500, 25],
    ['past the last boundary runs on at 12 a second', text, [boundary(0, 0), boundary(50, 1000)], 2000, 62],
    ['past the last boundary stops at the last character', text, [boundary(0, 0), boundary(100, 6000)], 7000, 99],
    ['60 ms a character', 'x'.repeat(50), [boundary(0, 0), boundary(50, 50 * 60)], 600, 10],
  ] as const)('%s', (_, t, b, at, expected) => {
    expect(characterPosition(t, b as readonly WordBoundary[], at)).toBe(expected);
  });
});

describe('speakingTarget', () => {
  it.each([
    ['silent: the viseme alone', 'a', 0, { viseme_aa: 1 }],
    ['level 1 and no jaw weight opens the jaw 0.35', 'a', 1, { viseme_aa: 1, jawOpen: 0.35 }],
    ['level 0.5', 'm', 0.5, { viseme_PP: 1, jawOpen: 0.175 }],
    ['punctuation rests', '!', 0, REST_POSE],
  ] as const)('%s', (_, text, level, expected) => {
    const out = speakingTarget(text, 0, level, { stale: 1 });
    expect(Object.keys(out).sort()).toEqual(Object.keys(expected).sort());
    for (const [name, value] of Object.entries(expected)) expect(out[name]).toBeCloseTo(value, 10);
  });
});

describe('blend', () => {
  it('moves every name of either map by k, a missing value counting 0', () => {
    expect(blend({ a: 1, b: 0.5 }, { b: 1, c: 1 }, 0.25)).toEqual({ a: 0.75, b: 0.625, c: 0.25 });
  });

  it('in place gives the same result as a new map', () => {
    const current = { a: 1, b: 0.5 };
    expect(blendInto(current, { b: 1, c: 1 }, 0.25)).toEqual(blend({ a: 1, b: 0.5 }, { b: 1, c: 1 }, 0.25));
  });
});
