// @vitest-environment node
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { emojiFont, emojiFontPath } from '../scripts/emoji_font';

const styles = readFileSync(join(__dirname, 'styles.css'), 'utf8');

function emojiFace(css: string): string {
  const face = [...css.matchAll(/@font-face\s*{([^}]*)}/g)].map((m) => m[1] ?? '').find((body) => body.includes('"Zentrova Emoji"'));
  if (!face) throw new Error('no "Zentrova Emoji" face');
  return face;
}

// "U+2600-27BF, U+FE0F" -> [[0x2600, 0x27bf], [0xfe0f, 0xfe0f]]
function ranges(face: string): [number, number][] {
  const list = /unicode-range:\s*([^;]+);/.exec(face)?.[1];
  if (!list) throw new Error('the emoji face has no unicode-range');
  return list.split(',').map((item) => {
    const m = /^U\+([0-9A-F]+)(?:-([0-9A-F]+))?$/i.exec(item.trim());
    if (!m?.[1]) throw new Error(`not a code point range: ${item}`);
    return [parseInt(m[1], 16), parseInt(m[2] ?? m[1], 16)];
  });
}

describe('the colour emoji face', () => {
  it('loads the served font file', () => {
    expect(emojiFace(styles)).toContain(`url("${emojiFontPath}") format("truetype")`);
  });

  // A digit, a space or '#' drawn from the emoji font widens ordinary text and times.
  it('never covers ASCII or Latin-1, so text keeps its own spaces and digits', () => {
    const covered = ranges(emojiFace(styles));
    expect(covered.length).toBeGreaterThan(0);
    for (const [from, to] of covered) {
      expect(from).toBeLessThanOrEqual(to);
      expect(from).toBeGreaterThan(0xff);
    }
  });

  it.each(['1F44B', '2764', '26A0', '2B50', '231A', 'FE0F', '200D', '20E3', '1F1EB', 'E0067'])('covers the emoji code point U+%s', (hex) => {
    const cp = parseInt(hex, 16);
    expect(ranges(emojiFace(styles)).some(([from, to]) => cp >= from && cp <= to)).toBe(true);
  });

  // Typographic symbols keep the text font's glyph and width.
  it.each(['2122', '2139', '203C', '2190', '2192', '2194', '21A9', '25B6', '25C0', '25AA', '2B06', '3030'])(
    'leaves U+%s to the text fonts',
    (hex) => {
      const cp = parseInt(hex, 16);
      expect(ranges(emojiFace(styles)).some(([from, to]) => cp >= from && cp <= to)).toBe(false);
    },
  );

  it.each(['--font-sans', '--font-serif', '--font-mono'])('comes last in %s', (name) => {
    const stack = new RegExp(`${name}:([^;]+);`).exec(styles)?.[1];
    expect(stack?.trim().endsWith('"Zentrova Emoji"')).toBe(true);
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

  it('emits the fetched font and its copyright notice at the path the face loads', () => {
    const dir = mkdtempSync(join(tmpdir(), 'emoji-font-'));
    writeFileSync(join(dir, 'NotoColorEmoji.ttf'), 'font bytes');
    writeFileSync(join(dir, 'NotoColorEmoji.copyright'), 'notice');
    const { emitted, warnings } = runBundle(dir);
    expect(warnings).toEqual([]);
    expect(emitted.map((f) => f.fileName)).toEqual(['fonts/NotoColorEmoji.ttf', 'fonts/NotoColorEmoji.copyright.txt']);
    expect(Buffer.from(emitted[0]!.source).toString()).toBe('font bytes');
  });

  it('warns and emits nothing when the font was not fetched', () => {
    const { emitted, warnings } = runBundle(mkdtempSync(join(tmpdir(), 'emoji-font-')));
    expect(emitted).toEqual([]);
    expect(warnings[0]).toMatch(/bootstrap\.sh fetches it/);
  });
});
