import type { DriveFile } from '../types';
import type { DriveFileKind } from './format';

export const TEXT_PREVIEW_LIMIT = 20_000;

export type FilePreview =
  | { type: 'media'; media: 'image' | 'video' | 'audio'; blob: Blob }
  | { type: 'pdf'; blob: Blob }
  | { type: 'text'; text: string }
  | { type: 'entries'; entries: string[] }
  | { type: 'none' };

export interface PreviewSources {
  preview(id: string, kind: 'preview' | 'thumbnail'): Promise<Blob>;
  whole(id: string): Promise<Blob>;
}

async function firstOf(...tries: Array<() => Promise<Blob>>): Promise<Blob> {
  let last: unknown;
  for (const attempt of tries) {
    try {
      return await attempt();
    } catch (error) {
      last = error;
    }
  }
  throw last;
}

/** The preview of a file, chosen by its kind and metadata; any failure ends in none. */
export async function loadFilePreview(file: DriveFile, kind: DriveFileKind, sources: PreviewSources): Promise<FilePreview> {
  try {
    if (kind === 'image') {
      const blob = await firstOf(() => sources.preview(file.id, 'preview'), () => sources.preview(file.id, 'thumbnail'), () => sources.whole(file.id));
      return { type: 'media', media: 'image', blob };
    }
    if (kind === 'video' || kind === 'audio') return { type: 'media', media: kind, blob: await sources.whole(file.id) };
    if (kind === 'pdf') return { type: 'pdf', blob: await sources.whole(file.id) };
    const textPreview = file.metadata?.textPreview;
    if (typeof textPreview === 'string' && textPreview.trim() !== '') return { type: 'text', text: textPreview.slice(0, TEXT_PREVIEW_LIMIT) };
    if (kind === 'text') {
      const blob = await sources.whole(file.id);
      if (blob.type.startsWith('text/') || blob.type === 'application/json') return { type: 'text', text: (await blob.text()).slice(0, TEXT_PREVIEW_LIMIT) };
      return { type: 'none' };
    }
    const entries = file.metadata?.archiveEntries;
    if (kind === 'archive' && Array.isArray(entries)) return { type: 'entries', entries: entries.filter((e): e is string => typeof e === 'string') };
  } catch {
    // the "not available" note below
  }
  return { type: 'none' };
}
