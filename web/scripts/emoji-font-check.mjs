#!/usr/bin/env node
// Colour emoji: compares, in headless Chromium, the app's font stack with the system's fonts as
// they are and with a colour emoji font added (Debian's fonts-noto-color-emoji, given as a font
// file and added through a private fontconfig, so the system is left alone). For each it prints
// the widths of sample lines of text (must not change), the share of coloured pixels of an emoji
// line, and the resident memory of Chromium's processes without and with emoji on the page.
// Run it on a machine without the package installed, with the package's font file:
//   apt-get download fonts-noto-color-emoji && dpkg-deb -x fonts-noto-color-emoji_*.deb x
//   node web/scripts/emoji-font-check.mjs x/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf [shot.png]
import { mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createServer } from 'node:http';
import { chromium } from 'playwright-core';

const debianFont = process.argv[2];
const shot = process.argv[3];
const work = mkdtempSync(join(tmpdir(), 'emoji-check-'));

// Tailwind's default UI stack, as the app's pages use it.
const STACK = 'ui-sans-serif, system-ui, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji"';
const SAMPLES = [
  'The quick brown fox jumps over the lazy dog, 0123456789.',
  'Invoice #42 * 3 items © 2026 Zentrova® One™ → ← ↔ ✓ ✔ ★ ☆ ♥ ☺',
  'Ünïcödé ÀÉÎÕÜ ß æ ø å — “quotes” ‘single’ … • € £ ¥ ½ ¼',
  'Short line',
];
const EMOJI = '👍 🎉 😀 ❤️ 🚀 🇬🇧';

function page(emoji) {
  const css = '';
  const lines = SAMPLES.map((t, i) => `<p><span id="s${i}">${t}</span></p>`).join('');
  return `<!doctype html><meta charset="utf-8"><style>${css} body{font-family:${STACK};font-size:16px;margin:8px} p{margin:4px 0}</style>
${lines}${emoji ? `<p style="font-size:32px"><span id="emoji">${EMOJI}</span></p>` : ''}`;
}

// The pages over loopback HTTP, as the app is served.
const server = createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const name = url.split('/').pop();
  if (!/^[\w.-]+$/.test(name)) return void res.writeHead(404).end();
  const file = join(work, name);
  if (!existsSync(file)) return void res.writeHead(404).end();
  res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

function rssOf(pid) {
  const tree = `p=${pid}; echo $p; for a in $(pgrep -P $p); do echo $a; for b in $(pgrep -P $a); do echo $b; pgrep -P $b; done; done; true`;
  const pids = execFileSync('sh', ['-c', tree]).toString().split(/\s+/).filter(Boolean);
  let kb = 0;
  for (const p of new Set(pids)) {
    try {
      const status = readFileSync(`/proc/${p}/status`, 'utf8');
      kb += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return kb;
}

async function measure(name, { fontconfig = null } = {}) {
  const env = { ...process.env };
  if (fontconfig) env.FONTCONFIG_FILE = fontconfig;
  const server = await chromium.launchServer({ executablePath: '/usr/bin/chromium', headless: true, env, args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'] });
  const pid = server.process()?.pid;
  const browser = await chromium.connect(server.wsEndpoint());
  const result = { name };
  for (const emoji of [false, true]) {
    const file = join(work, `${name.replace(/\W+/g, '_')}-${emoji}.html`);
    writeFileSync(file, page(emoji));
    const tab = await browser.newPage({ viewport: { width: 900, height: 400 } });
    await tab.goto(`${origin}/${file.split('/').pop()}`);
    await tab.evaluate(() => document.fonts.ready);
    await tab.waitForTimeout(600);
    if (!emoji) result.widths = await tab.evaluate((n) => Array.from({ length: n }, (_, i) => Math.round(document.getElementById(`s${i}`).getBoundingClientRect().width * 100) / 100), SAMPLES.length);
    else {
      const png = await tab.locator('#emoji').screenshot();
      if (shot) writeFileSync(shot.replace(/\.png$/, `-${name.replace(/\W+/g, '_')}.png`), png);
      result.emojiColour = await tab.evaluate(async (data) => {
        const img = new Image();
        img.src = `data:image/png;base64,${data}`;
        await img.decode();
        const canvas = new OffscreenCanvas(img.width, img.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(img, 0, 0);
        const px = ctx.getImageData(0, 0, img.width, img.height).data;
        let coloured = 0;
        for (let i = 0; i < px.length; i += 4) if (Math.max(px[i], px[i + 1], px[i + 2]) - Math.min(px[i], px[i + 1], px[i + 2]) > 60) coloured++;
        return coloured / (px.length / 4);
      }, png.toString('base64'));
    }
    await tab.waitForTimeout(300);
    result[emoji ? 'rssWithEmojiMiB' : 'rssMiB'] = pid ? Math.round(rssOf(pid) / 1024) : null;
    await tab.close();
  }
  await browser.close();
  await server.close();
  return result;
}

const results = [await measure('system fonts')];
if (debianFont && existsSync(debianFont)) {
  const conf = join(work, 'fonts.conf');
  writeFileSync(conf, `<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>${dirname(debianFont)}</dir><cachedir>${work}/cache</cachedir></fontconfig>`);
  results.push(await measure('with fonts-noto-color-emoji', { fontconfig: conf }));
}
const base = results[0].widths;
for (const r of results) {
  const changed = r.widths.map((w, i) => (w === base[i] ? '=' : `${base[i]}→${w}`));
  console.log(`${r.name.padEnd(32)} widths ${changed.join(' ')} | emoji coloured pixels ${(r.emojiColour * 100).toFixed(1)}% | RSS ${r.rssMiB} MiB, with emoji ${r.rssWithEmojiMiB} MiB`);
}
server.close();
