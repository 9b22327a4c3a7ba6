import type { DriveFile, DriveFolder } from '../types';
import { driveFileKind, type DriveFileKind } from './format';

export type SortKey = 'name' | 'modified' | 'created' | 'size' | 'type' | 'owner';
export type SharingFilter = 'all' | 'mine' | 'shared';

export interface DriveFilters {
  kind: DriveFileKind | 'all';
  days: 0 | 7 | 30 | 90;
  owner: string | null;
  sharing: SharingFilter;
  source: string | null;
}

export const NO_FILTERS: DriveFilters = { kind: 'all', days: 0, owner: null, sharing: 'all', source: null };

export const activeFilterCount = (f: DriveFilters) =>
  [f.kind !== 'all', f.days > 0, f.owner !== null, f.sharing !== 'all', f.source !== null].filter(Boolean).length;

/** The search's mimeType for a kind filter. */
export const KIND_SEARCH: Partial<Record<DriveFileKind, string>> = {
  pdf: 'pdf', word: 'word', excel: 'spreadsheet', ppt: 'presentation', image: 'image/', video: 'video/', audio: 'audio/', archive: 'zip', text: 'text/',
};

const modifiedAt = (f: DriveFile) => (f.updatedAt ?? f.createdAt ?? '') as string;
const compareText = (a: string, b: string) => a.localeCompare(b);

/** Filters and sorts files on the client; `owner` gives a file's owner label. */
export function filterAndSortFiles(
  files: readonly DriveFile[], filters: DriveFilters, sort: SortKey, meId: string | undefined, owner: (f: DriveFile) => string, now: number,
): DriveFile[] {
  const nameOf = (f: DriveFile) => (f.originalName ?? '').toLowerCase();
  const kept = files.filter((f) => {
    if (filters.kind !== 'all' && driveFileKind(f) !== filters.kind) return false;
    if (filters.days > 0) {
      const at = Date.parse(modifiedAt(f));
      if (Number.isNaN(at) || now - at > filters.days * 86_400_000) return false;
    }
    if (filters.owner !== null && f.uploaderId !== filters.owner) return false;
    if (meId && filters.sharing === 'mine' && f.uploaderId !== meId) return false;
    if (meId && filters.sharing === 'shared' && f.uploaderId === meId) return false;
    if (filters.source !== null && f.resourceType !== filters.source) return false;
    return true;
  });
  // Each file's kind, name and owner worked out once, not at every comparison.
  const kinds = sort === 'type' ? new Map(kept.map((f) => [f, driveFileKind(f)])) : null;
  const names = new Map(kept.map((f) => [f, nameOf(f)]));
  const owners = sort === 'owner' ? new Map(kept.map((f) => [f, owner(f)])) : null;
  const byName = (a: DriveFile, b: DriveFile) => compareText(names.get(a)!, names.get(b)!);
  const order: Record<SortKey, (a: DriveFile, b: DriveFile) => number> = {
    name: byName,
    size: (a, b) => (b.size ?? 0) - (a.size ?? 0),
    modified: (a, b) => compareText(modifiedAt(b), modifiedAt(a)),
    created: (a, b) => compareText(String(b.createdAt ?? ''), String(a.createdAt ?? '')),
    type: (a, b) => compareText(kinds!.get(a)!, kinds!.get(b)!) || byName(a, b),
    owner: (a, b) => compareText(owners!.get(a)!, owners!.get(b)!) || byName(a, b),
  };
  return kept.sort(order[sort]);
}

export const sortFolders = (folders: readonly DriveFolder[]) => [...folders].sort((a, b) => a.name.localeCompare(b.name));
