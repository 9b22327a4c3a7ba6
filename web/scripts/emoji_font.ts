import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

// The colour emoji font is Debian's Noto Color Emoji (CBDT bitmaps), fetched by
// scripts/bootstrap.sh into .cache/fonts/ and served by the client itself: app/styles.css
// declares it as a web font limited to the emoji code points, last in every font stack.
// Registered with fontconfig instead, it would lend spaces and digits to ordinary text.
export const emojiFontPath = '/fonts/NotoColorEmoji.ttf';
const licencePath = '/fonts/NotoColorEmoji.copyright.txt';

const cacheDir = fileURLToPath(new URL('../../.cache/fonts/', import.meta.url));

// Emits the font (and its copyright notice) into the build and serves it from the dev server.
// Without the fetched file the build only warns: emoji then draw as boxes, nothing else changes.
export function emojiFont(dir: string = cacheDir): Plugin {
  const font = `${dir}/NotoColorEmoji.ttf`;
  const licence = `${dir}/NotoColorEmoji.copyright`;
  return {
    name: 'zentrova-emoji-font',
    configureServer(server) {
      server.middlewares.use(emojiFontPath, (_req, res, next) => {
        if (!existsSync(font)) return next();
        res.setHeader('Content-Type', 'font/ttf');
        res.end(readFileSync(font));
      });
    },
    generateBundle() {
      if (!existsSync(font)) {
        this.warn(`${font} is missing (scripts/bootstrap.sh fetches it): emoji will draw as boxes`);
        return;
      }
      this.emitFile({ type: 'asset', fileName: emojiFontPath.slice(1), source: readFileSync(font) });
      if (existsSync(licence)) this.emitFile({ type: 'asset', fileName: licencePath.slice(1), source: readFileSync(licence) });
    },
  };
}
