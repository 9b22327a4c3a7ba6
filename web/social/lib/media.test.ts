import { attachedText, formatMediaSize, loadThumbnail, mediaKind, togglePick } from './media';

describe('media kinds', () => {
  it.each([
    ['mountain.png', 'image/png', 'image'],
    ['email-banner.jpg', 'image/jpeg', 'image'],
    ['logo-ai.png', 'image/png', 'design'],
    ['AI mockup.jpg', 'image/jpeg', 'design'],
    ['homepage-design.png', 'image/png', 'design'],
    ['brand.PSD.png', 'image/png', 'design'],
    ['trailer.mp4', 'video/mp4', 'video'],
    ['jingle.mp3', 'audio/mpeg', 'audio'],
    ['brief.pdf', 'application/pdf', 'document'],
  ])('%s (%s) is %s', (name, mimeType, kind) => expect(mediaKind({ name, mimeType })).toBe(kind));
});

it.each([
  [1536, '2 KB'],
  [5_242_880, '5.0 MB'],
  [3 * 1024 ** 3, '3.0 GB'],
])('%i bytes read %s', (bytes, text) => expect(formatMediaSize(bytes)).toBe(text));

describe('the ordered choice', () => {
  it('adds to the end, removes in place and stops at the limit', () => {
    expect(togglePick(['a', 'b'], 'c', 10)).toEqual(['a', 'b', 'c']);
    expect(togglePick(['a', 'b', 'c'], 'b', 10)).toEqual(['a', 'c']);
    expect(togglePick(['a', 'b'], 'c', 2)).toEqual(['a', 'b']);
  });
  it.each([[1, '1 asset attached — order is preserved on publish.'], [3, '3 assets attached — order is preserved on publish.']])('%i: %s', (n, text) => expect(attachedText(n)).toBe(text));
});

describe('thumbnails', () => {
  const blob = new Blob(['x']);
  const image = { fileId: 'f1', mimeType: 'image/png', name: 'a.png', size: 1000 };

  it('succeeds on the third attempt after waiting 2.5 s and 5 s', async () => {
    let calls = 0;
    const waits: number[] = [];
    const original = vi.fn();
    const got = await loadThumbnail(image, {
      preview: async () => (++calls < 3 ? Promise.reject(new Error('not yet')) : blob),
      original, wait: async (ms) => void waits.push(ms),
    });
    expect([got, calls, waits]).toEqual([blob, 3, [2500, 5000]]);
    expect(original).not.toHaveBeenCalled();
  });

  it.each([
    ['an image of 25 MiB shows its original', { ...image, size: 25 * 1024 * 1024 }, true],
    ['an image of 30 MiB shows its icon, never the original', { ...image, size: 30 * 1024 * 1024 }, false],
    ['a video shows its icon', { ...image, mimeType: 'video/mp4' }, false],
  ])('without a thumbnail %s', async (_name, asset, fromOriginal) => {
    const original = vi.fn(async () => blob);
    const got = await loadThumbnail(asset, { preview: async () => Promise.reject(new Error('none')), original, wait: async () => {} });
    expect(got).toBe(fromOriginal ? blob : null);
    expect(original).toHaveBeenCalledTimes(fromOriginal ? 1 : 0);
  });
});
