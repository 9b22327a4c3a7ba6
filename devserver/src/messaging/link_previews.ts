import { deflateSync } from 'node:zlib';
import type { App } from '../core/app.ts';
import { ANSWERED, badRequest, notFound } from '../core/http.ts';
import { authenticate } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';

/**
 * Canned link previews. The server never fetches the addresses it is asked
 * about: known ones get a fixed answer, the rest none, and preview images are
 * drawn here.
 */
const IMAGE_PATH = '/link-preview/images/card.png';

const PREVIEWS: Record<string, { title: string; description: string; siteName: string }> = {
  'https://example.com/': { title: 'Example Domain', description: 'This domain is for use in illustrative examples in documents.', siteName: 'Example' },
  'https://zentrova.test/releases': { title: 'Release notes', description: 'What changed in the latest Zentrova One release.', siteName: 'Zentrova One' },
  'https://docs.zentrova.test/messaging': { title: 'Messaging guide', description: 'Channels, threads, mentions and offline sending.', siteName: 'Zentrova One docs' },
};

function normalise(url: string): string | null {
  try {
    const parsed = new URL(url);
    if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return null;
    parsed.protocol = 'https:';
    parsed.hash = '';
    return parsed.toString();
  } catch {
    return null;
  }
}

/** A small gradient picture as PNG (RGB, no filter bytes beyond 0 per row). */
export function cardImage(width = 240, height = 120): Buffer {
  const rows: Buffer[] = [];
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x++) {
      row[1 + x * 3] = 60 + Math.round((x / width) * 120);
      row[2 + x * 3] = 70 + Math.round((y / height) * 60);
      row[3 + x * 3] = 200;
    }
    rows.push(row);
  }
  const chunk = (type: string, data: Buffer) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function crc32(data: Buffer): number {
  let crc = 0xffffffff;
  for (const byte of data) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

export function registerLinkPreviewRoutes(router: Router, app: App): void {
  let image: Buffer | undefined;

  router.get('/link-preview', async (ctx) => {
    await authenticate(app, ctx);
    const url = ctx.query.get('url') ?? '';
    if (!url || url.length > 2048) throw badRequest('url should not be empty', 'VALIDATION_FAILED');
    const key = normalise(url);
    const canned = key ? PREVIEWS[key] : undefined;
    if (!canned) return undefined;
    return { url, ...canned, domain: new URL(key!).hostname, imageUrl: `${app.config.publicUrl}${IMAGE_PATH}` };
  });

  router.get('/link-preview/image', async (ctx) => {
    await authenticate(app, ctx);
    const url = ctx.query.get('url') ?? '';
    // Only our own canned picture is served; nothing else is ever fetched.
    if (url !== `${app.config.publicUrl}${IMAGE_PATH}`) throw notFound('Image not found', 'IMAGE_NOT_FOUND');
    image ??= cardImage();
    ctx.res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': image.length, 'Cache-Control': 'private, max-age=3600' });
    ctx.res.end(image);
    return ANSWERED;
  });
}
