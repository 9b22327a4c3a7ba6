/** Kinds and sizes of media assets, the ordered picker choice and the thumbnail with its retries. */
import type { SocialMediaAsset } from '../types';

export type MediaKind = 'image' | 'video' | 'design' | 'document' | 'audio';

/** Design files are images whose names say so: "figma", "design", "psd", "sketch", or "ai" as a word of its own. */
const DESIGN_NAME = /figma|design|psd|sketch|(?:^|[^\p{L}])ai(?:$|[^\p{L}])/iu;

export function mediaKind(asset: Pick<SocialMediaAsset, 'mimeType' | 'name'>): MediaKind {
  const type = asset.mimeType.toLowerCase();
  if (type.startsWith('image/')) return DESIGN_NAME.test(asset.name) ? 'design' : 'image';
  if (type.startsWith('video/')) return 'video';
  if (type.startsWith('audio/')) return 'audio';
  return 'document';
}

/** 1,536 → "2 KB"; 5,242,880 → "5.0 MB"; from 1 GiB "x.x GB". */
export function formatMediaSize(bytes: number): string {
  if (bytes >= 1024 ** 3) return `${(bytes / 1024 ** 3).toFixed(1)} GB`;
  if (bytes >= 1024 ** 2) return `${(bytes / 1024 ** 2).toFixed(1)} MB`;
  return `${Math.round(bytes / 1024)} KB`;
}

/** Clicking a tile: out of the choice when in it, else onto its end while under the limit. */
export function togglePick(chosen: readonly string[], id: string, limit: number): string[] {
  if (chosen.includes(id)) return chosen.filter((x) => x !== id);
  return chosen.length >= limit ? [...chosen] : [...chosen, id];
}

export const attachedText = (n: number) => `${n} ${n === 1 ? 'asset' : 'assets'} attached — order is preserved on publish.`;

/** The largest image shown from its original when no thumbnail comes: 25 MiB. */
export const ORIGINAL_PREVIEW_MAX = 25 * 1024 * 1024;
export const THUMBNAIL_RETRY_MS = [2500, 5000] as const;

/**
 * A thumbnail's bytes: the server's thumbnail, asked again after 2.5 s and 5 s; when all three fail,
 * an image of at most 25 MiB is shown from the file itself; otherwise none (the kind's icon).
 */
export async function loadThumbnail(
  asset: Pick<SocialMediaAsset, 'fileId' | 'mimeType' | 'name' | 'size'>,
  io: { preview: (fileId: string) => Promise<Blob>; original: (fileId: string) => Promise<Blob>; wait: (ms: number) => Promise<void> },
): Promise<Blob | null> {
  for (let attempt = 0; attempt <= THUMBNAIL_RETRY_MS.length; attempt++) {
    try {
      return await io.preview(asset.fileId);
    } catch {
      const delay = THUMBNAIL_RETRY_MS[attempt];
      if (delay !== undefined) await io.wait(delay);
    }
  }
  if (asset.mimeType.toLowerCase().startsWith('image/') && asset.size <= ORIGINAL_PREVIEW_MAX) {
    try {
      return await io.original(asset.fileId);
    } catch {
      return null;
    }
  }
  return null;
}
