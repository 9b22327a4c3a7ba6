// @vitest-environment node
import { existsSync, mkdirSync, mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { emojiFaceRules, emojiFacesMarker, emojiFont, emojiRanges, emojiSlices, sliceDirName, type EmojiFace } from '../scripts/emoji_font';

const styles = readFileSync(join(__dirname, 'styles.css'), 'utf8');

// "U+2600-27BF, U+FE0F" -> [[0x2600, 0x27bf], [0xfe0f, 0xfe0f]]
function ranges(list: string): [number, number][] {
  return list.split(',').map((item) => {
    const m = /^U\+([0-9A-F]+)(?:-([0-9A-F]+))?$/i.exec(item.trim());
    if (!m?.[1]) throw new Error(`not a code point range: ${item}`);
    return [parseInt(m[1], 16), parseInt(m[2] ?? m[1], 16)];
  });
}
const covers = (list: string, cp: number) => ranges(list).some(([from, to]) => cp >= from && cp <= to);

describe('the colour emoji faces', () => {
  // A digit, a space or '#' drawn from the emoji font widens ordinary text and times.
  it('never cover ASCII or Latin-1, so text keeps its own spaces and digits', () => {
    for (const [from, to] of ranges(emojiRanges)) {
      expect(from).toBeLessThanOrEqual(to);
      expect(from).toBeGreaterThan(0xff);
    }
  });

  it.each(['1F44B', '2764', '26A0', '2B50', '231A', 'FE0F', '200D', '20E3', '1F1EB', 'E0067'])('may draw the emoji code point U+%s', (hex) => {
    expect(covers(emojiRanges, parseInt(hex, 16))).toBe(true);
  });

  // Typographic symbols keep the text font's glyph and width.
  it.each(['2122', '2139', '203C', '2190', '2192', '2194', '21A9', '25B6', '25C0', '25AA', '2B06', '3030'])(
    'leave U+%s to the text fonts',
    (hex) => {
      expect(covers(emojiRanges, parseInt(hex, 16))).toBe(false);
    },
  );

  it.each(['--font-sans', '--font-serif', '--font-mono'])('come last in %s', (name) => {
    const stack = new RegExp(`${name}:([^;]+);`).exec(styles)?.[1];
    expect(stack?.trim().endsWith('"Zentrova Emoji"')).toBe(true);
  });

  it('are one rule a slice, each loading its own file for its own code points', () => {
    const faces: EmojiFace[] = [
      { file: 'NotoColorEmoji-0.ttf', ranges: [[0x200d, 0x200d], [0x1f44b, 0x1f44f]] },
      { file: 'NotoColorEmoji-1.ttf', ranges: [[0x1f600, 0x1f600]] },
    ];
    const rules = [...emojiFaceRules(faces).matchAll(/@font-face\s*{([^}]*)}/g)].map((m) => m[1]!);
    expect(rules).toHaveLength(2);
    expect(rules[0]).toContain('font-family: "Zentrova Emoji"');
    expect(rules[0]).toContain('url("/fonts/NotoColorEmoji-0.ttf") format("truetype")');
    expect(/unicode-range:\s*([^;]+);/.exec(rules[0]!)?.[1]).toBe('U+200D, U+1F44B-1F44F');
    expect(/unicode-range:\s*([^;]+);/.exec(rules[1]!)?.[1]).toBe('U+1F600');
  });
});

describe('emojiFont build step', () => {
  type Emitted = { fileName: string; source: Uint8Array };
  function runBundle(dir: string) {
    const emitted: Emitted[] = [];
    const warnings: string[] = [];
    const hook = emojiFont(dir).generateBundle as (this: unknown) => void;
    hook.call({ emitFile: (file: Emitted) => emitted.push(file), warn: (text: string) => warnings.push(text) });
    return { emitted, warnings };
  }
  const transform = (dir: string, code: string) =>
    (emojiFont(dir).transform as (code: string, id: string) => { code: string } | null)(code, '/x/web/app/styles.css');

  it('emits every slice and the copyright notice at the paths the faces load, and puts the faces into the styles', () => {
    const dir = mkdtempSync(join(tmpdir(), 'emoji-font-'));
    writeFileSync(join(dir, 'NotoColorEmoji.ttf'), 'font bytes');
    writeFileSync(join(dir, 'NotoColorEmoji.copyright'), 'notice');
    const slices = join(dir, sliceDirName(join(dir, 'NotoColorEmoji.ttf')));
    mkdirSync(slices);
    const faces: EmojiFace[] = [
      { file: 'NotoColorEmoji-0.ttf', ranges: [[0x1f44b, 0x1f44b]] },
      { file: 'NotoColorEmoji-1.ttf', ranges: [[0x1f600, 0x1f64f]] },
    ];
    writeFileSync(join(slices, 'faces.json'), JSON.stringify(faces));
    for (const f of faces) writeFileSync(join(slices, f.file), f.file);
    const { emitted, warnings } = runBundle(dir);
    expect(warnings).toEqual([]);
    expect(emitted.map((f) => f.fileName)).toEqual(['fonts/NotoColorEmoji-0.ttf', 'fonts/NotoColorEmoji-1.ttf', 'fonts/NotoColorEmoji.copyright.txt']);
    expect(Buffer.from(emitted[1]!.source).toString()).toBe('NotoColorEmoji-1.ttf');
    expect(transform(dir, `a {}\n${emojiFacesMarker}\nb {}`)?.code).toBe(`a {}\n${emojiFaceRules(faces)}\nb {}`);
  });

  it.each([
    ['the font was not fetched', (_dir: string) => {}, /bootstrap\.sh fetches it/],
    ['the font cannot be read', (dir: string) => writeFileSync(join(dir, 'NotoColorEmoji.ttf'), 'not a font'), /splitting the emoji font failed/],
  ])('warns, emits nothing and declares no face when %s', (_what, setUp, warning) => {
    const dir = mkdtempSync(join(tmpdir(), 'emoji-font-'));
    setUp(dir);
    const { emitted, warnings } = runBundle(dir);
    expect(emitted).toEqual([]);
    expect(warnings[0]).toMatch(warning);
    expect(transform(dir, `a {}\n${emojiFacesMarker}`)?.code).toBe('a {}\n');
  });
});

// The real font, as scripts/bootstrap.sh fetches it (make test runs the bootstrap first).
describe('the split of the fetched font', () => {
  const fetched = join(__dirname, '../../.cache/fonts');
  const slices = () => {
    if (!existsSync(join(fetched, 'NotoColorEmoji.ttf'))) throw new Error('no emoji font: run scripts/bootstrap.sh');
    const got = emojiSlices(fetched);
    if (typeof got === 'string') throw new Error(got);
    return got;
  };

  it('cuts the font into slices of at most about a megabyte, each covering only emoji code points', () => {
    const { dir, faces } = slices();
    expect(faces.length).toBeGreaterThan(10);
    for (const face of faces) {
      expect(statSync(join(dir, face.file)).size).toBeLessThan(1.3e6);
      for (const [from, to] of face.ranges) for (const cp of [from, to]) expect(covers(emojiRanges, cp)).toBe(true);
    }
  }, 120_000);

  // The home greeting's wave, a smiley and a flag each load one slice, not the font.
  it.each([[[0x1f44b]], [[0x1f600]], [[0x1f1eb, 0x1f1f7]]])('draws %j from a single slice', (cps) => {
    const { faces } = slices();
    const holding = faces.filter((f) => cps.every((cp) => f.ranges.some(([a, b]) => cp >= a && cp <= b)));
    expect(holding.length).toBeGreaterThanOrEqual(1);
    expect(faces.filter((f) => f.ranges.some(([a, b]) => cps[0]! >= a && cps[0]! <= b)).length).toBeLessThanOrEqual(2);
  }, 120_000);
});
