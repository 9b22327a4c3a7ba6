/**
 * Lip sync as plain arithmetic: which mouth shape a character of the spoken text shows, which
 * character is being spoken at a moment of the audio, and how the weights ease from frame to frame.
 * Nothing here touches React or three.js.
 */

export type Weights = Record<string, number>;

export type Viseme = 'sil' | 'PP' | 'FF' | 'TH' | 'DD' | 'kk' | 'CH' | 'SS' | 'nn' | 'RR' | 'aa' | 'E' | 'I' | 'O' | 'U';

export interface WordBoundary {
  charIndex: number;
  charLength: number;
  /** Milliseconds since speech began. */
  elapsedTime: number;
  name: 'word';
}

export const VISEMES: readonly Viseme[] = ['sil', 'PP', 'FF', 'TH', 'DD', 'kk', 'CH', 'SS', 'nn', 'RR', 'aa', 'E', 'I', 'O', 'U'];

/** The morph targets the model carries for the mouth shapes, in the order above. */
export const VISEME_TARGETS: readonly string[] = VISEMES.map((v) => `viseme_${v}`);

export const JAW_OPEN = 'jawOpen';
export const EYE_BLINK_LEFT = 'eyeBlinkLeft';
export const EYE_BLINK_RIGHT = 'eyeBlinkRight';

/** A closed, neutral mouth. */
export const REST_POSE: Readonly<Weights> = Object.freeze({ viseme_sil: 1 });

/** Characters per second when the speech gives no timing past a point. */
const FALLBACK_CHARS_PER_SECOND = 12;

const DIGRAPHS: Readonly<Record<string, Viseme>> = { th: 'TH', ch: 'CH', sh: 'CH', ng: 'nn' };

const LETTERS: Readonly<Record<string, Viseme>> = {
  a: 'aa', e: 'E', i: 'I', o: 'O', u: 'U',
  b: 'PP', m: 'PP', p: 'PP',
  f: 'FF', v: 'FF',
  d: 'DD', t: 'DD',
  n: 'nn',
  k: 'kk', g: 'kk', q: 'kk',
  c: 'CH', j: 'CH',
  s: 'SS', z: 'SS',
  r: 'RR', l: 'RR',
  w: 'U', y: 'I',
};

/** The mouth shape of the character at `index` (a pair such as "th" is read from its first letter). */
export function visemeAt(text: string, index: number): Viseme {
  if (!Number.isInteger(index) || index < 0 || index >= text.length) return 'sil';
  const pair = text.slice(index, index + 2).toLowerCase();
  const digraph = DIGRAPHS[pair];
  if (digraph) return digraph;
  return LETTERS[pair.charAt(0)] ?? 'sil';
}

/** One frozen weight map per viseme, so a frame looks its target up instead of building it. */
const VISEME_WEIGHTS: Readonly<Record<Viseme, Readonly<Weights>>> = Object.fromEntries(
  VISEMES.map((v) => [v, Object.freeze({ [`viseme_${v}`]: 1 })]),
) as Record<Viseme, Readonly<Weights>>;

export function visemeWeights(viseme: Viseme): Readonly<Weights> {
  return VISEME_WEIGHTS[viseme];
}

/**
 * The index of the character being spoken `t` ms after speech began. With boundaries the characters
 * between two neighbours are spread evenly over the time between them; before the first, at the
 * first; past the last (or with none) the text runs on at twelve characters a second, never past
 * its last character.
 */
export function characterPosition(text: string, boundaries: readonly WordBoundary[], t: number): number {
  const length = text.length;
  if (length === 0) return 0;
  const last = length - 1;
  const atRate = (from: number, since: number) =>
    Math.max(0, Math.min(from + Math.floor((Math.max(0, since) * FALLBACK_CHARS_PER_SECOND) / 1000), last));
  if (boundaries.length === 0) return atRate(0, t);
  const sorted = isSortedByTime(boundaries) ? boundaries : [...boundaries].sort((a, b) => a.elapsedTime - b.elapsedTime);
  for (let i = 0; i + 1 < sorted.length; i += 1) {
    const a = sorted[i]!;
    const b = sorted[i + 1]!;
    if (t < b.elapsedTime) {
      const span = b.elapsedTime - a.elapsedTime;
      const f = span > 0 ? clamp01((t - a.elapsedTime) / span) : 0;
      return a.charIndex + Math.floor(f * (b.charIndex - a.charIndex));
    }
  }
  const c = sorted[sorted.length - 1]!;
  return atRate(c.charIndex, t - c.elapsedTime);
}

function isSortedByTime(boundaries: readonly WordBoundary[]): boolean {
  for (let i = 1; i < boundaries.length; i += 1) {
    if (boundaries[i]!.elapsedTime < boundaries[i - 1]!.elapsedTime) return false;
  }
  return true;
}

function clamp01(x: number): number {
  return x < 0 ? 0 : x > 1 ? 1 : x;
}

/**
 * The weights the face should move towards while speaking: the viseme of the current character,
 * with the jaw opened by loudness (up to 0.35 at full level). Writes into `out` and returns it.
 */
export function speakingTarget(text: string, position: number, audioLevel: number, out: Weights): Weights {
  clearWeights(out);
  const base = visemeWeights(visemeAt(text, position));
  for (const name in base) out[name] = base[name]!;
  if (audioLevel > 0) {
    const level = Math.min(1, audioLevel);
    out[JAW_OPEN] = Math.min(1, (out[JAW_OPEN] ?? 0) * (1 + level * 0.4) + level * 0.35);
  }
  return out;
}

/**
 * Moves every weight of `current` a fraction `k` of the way towards `target`, in place (a name
 * missing on either side counts 0). The map only ever holds the model's few mouth targets.
 */
export function blendInto(current: Weights, target: Readonly<Weights>, k: number): Weights {
  for (const name in current) {
    const from = current[name]!;
    current[name] = from + ((target[name] ?? 0) - from) * k;
  }
  for (const name in target) {
    if (!(name in current)) current[name] = target[name]! * k;
  }
  return current;
}

/** blend(a, b, k) as a new map: every name of either, at a + (b - a) x k. */
export function blend(a: Readonly<Weights>, b: Readonly<Weights>, k: number): Weights {
  const out: Weights = {};
  for (const name in a) out[name] = a[name]! + ((b[name] ?? 0) - a[name]!) * k;
  for (const name in b) if (!(name in out)) out[name] = b[name]! * k;
  return out;
}

function clearWeights(w: Weights): void {
  for (const name in w) delete w[name];
}
