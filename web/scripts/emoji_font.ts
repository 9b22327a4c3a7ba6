import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

// The colour emoji font is Debian's Noto Color Emoji (CBDT bitmaps), fetched by
// scripts/bootstrap.sh into .cache/fonts/ and served by the client itself, last in every font
// stack (app/styles.css). Registered with fontconfig instead, it would lend spaces and digits to
// ordinary text. Whole, the file is 11 MB that the web view reads and keeps the first time any
// emoji is drawn; so the build splits it (scripts/split_emoji_font.py, python3-fonttools) into
// slices of a few hundred kilobytes, each an @font-face of the same family with its own
// unicode-range, and a page fetches only the slices of the emoji it draws.
export const emojiFontDir = '/fonts/';
export const emojiFamily = 'Zentrova Emoji';
const licencePath = '/fonts/NotoColorEmoji.copyright.txt';

// The code points the face may draw: the emoji blocks and the few symbols that default to emoji
// presentation, never ASCII or Latin-1 nor typographic symbols such as ™, arrows or ▶: spaces,
// digits, '#', '*' and those always come from the text fonts, so ordinary text measures the same
// with or without the font. The pictographs of U+2600-27BF (❤ ⚠ ☀ ✈) draw in colour.
export const emojiRanges =
  'U+200D, U+20E3, U+231A-231B, U+23E9-23EC, U+23F0, U+23F3, U+25FD-25FE, U+2600-27BF, ' +
  'U+2B1B-2B1C, U+2B50, U+2B55, U+FE0F, U+1F000-1FAFF, U+E0020-E007F';

/** One slice of the font: its file name and the code points its face is used for. */
export type EmojiFace = { file: string; ranges: [number, number][] };

const hex = (cp: number) => cp.toString(16).toUpperCase();

/** The @font-face rules of the slices, in the order given. */
export function emojiFaceRules(faces: EmojiFace[]): string {
  return faces
    .map(({ file, ranges }) => {
      const range = ranges.map(([a, b]) => (a === b ? `U+${hex(a)}` : `U+${hex(a)}-${hex(b)}`)).join(', ');
      return `@font-face { font-family: "${emojiFamily}"; src: url("${emojiFontDir}${file}") format("truetype"); font-display: swap; unicode-range: ${range}; }`;
    })
    .join('\n');
}

/** Where app/styles.css takes the generated rules. */
export const emojiFacesMarker = '/* emoji faces (scripts/emoji_font.ts) */';

const cacheDir = fileURLToPath(new URL('../../.cache/fonts/', import.meta.url));
const splitter = fileURLToPath(new URL('./split_emoji_font.py', import.meta.url));

/** The slices' folder of a font: one per font, splitter and range list. */
export function sliceDirName(font: string): string {
  const key = createHash('sha256').update(readFileSync(font)).update(readFileSync(splitter)).update(emojiRanges).digest('hex');
  return `slices-${key.slice(0, 16)}`;
}

export type EmojiSlices = { dir: string; faces: EmojiFace[] };

/**
 * The slices of the fetched font, split once per font and splitter (kept under .cache/fonts/).
 * A string when they cannot be had: the font was not fetched or python3-fonttools is missing.
 */
export function emojiSlices(dir: string = cacheDir): EmojiSlices | string {
  const font = join(dir, 'NotoColorEmoji.ttf');
  if (!existsSync(font)) return `${font} is missing (scripts/bootstrap.sh fetches it)`;
  const out = join(dir, sliceDirName(font));
  if (!existsSync(join(out, 'faces.json'))) {
    const work = `${out}.part${process.pid}`;
    rmSync(work, { recursive: true, force: true });
    mkdirSync(work, { recursive: true });
    const run = spawnSync('/usr/bin/python3', [splitter, font, work, emojiRanges], { encoding: 'utf8' });
    if (run.status !== 0) {
      rmSync(work, { recursive: true, force: true });
      return `splitting the emoji font failed (python3-fonttools installed?): ${(run.stderr || run.error?.message || '').trim().split('\n').pop()}`;
    }
    rmSync(out, { recursive: true, force: true });
    renameSync(work, out);
    // Slices of an earlier font or splitter are of no more use.
    for (const old of readdirSync(dir)) if (/^slices-[0-9a-f]+$/.test(old) && join(dir, old) !== out) rmSync(join(dir, old), { recursive: true, force: true });
  }
  return { dir: out, faces: JSON.parse(readFileSync(join(out, 'faces.json'), 'utf8')) as EmojiFace[] };
}

// Puts the faces into app/styles.css, emits the slices (and the copyright notice) into the build
// and serves them from the dev server. Without the slices the build only warns: emoji then draw
// as boxes, nothing else changes.
export function emojiFont(dir: string = cacheDir): Plugin {
  let slices: EmojiSlices | string | undefined;
  const get = () => (slices ??= emojiSlices(dir));
  return {
    name: 'zentrova-emoji-font',
    enforce: 'pre',
    transform(code, id) {
      if (!id.split('?')[0]!.endsWith('/app/styles.css') || !code.includes(emojiFacesMarker)) return null;
      const got = get();
      return { code: code.replace(emojiFacesMarker, typeof got === 'string' ? '' : emojiFaceRules(got.faces)), map: null };
    },
    configureServer(server) {
      server.middlewares.use(emojiFontDir, (req, res, next) => {
        const got = get();
        const name = (req.url ?? '').split('?')[0]!.replace(/^\//, '');
        if (typeof got === 'string' || !got.faces.some((f) => f.file === name)) return next();
        res.setHeader('Content-Type', 'font/ttf');
        res.end(readFileSync(join(got.dir, name)));
      });
    },
    generateBundle() {
      const got = get();
      if (typeof got === 'string') {
        this.warn(`${got}: emoji will draw as boxes`);
        return;
      }
      for (const { file } of got.faces)
        this.emitFile({ type: 'asset', fileName: `${emojiFontDir.slice(1)}${file}`, source: readFileSync(join(got.dir, file)) });
      const licence = join(dir, 'NotoColorEmoji.copyright');
      if (existsSync(licence)) this.emitFile({ type: 'asset', fileName: licencePath.slice(1), source: readFileSync(licence) });
    },
  };
}
