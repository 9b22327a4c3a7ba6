/** Rules of the documents page that need no screen: merging pages, sorting, refusing uploads, bulk outcomes. */
import type { OfficeDocument } from './types';
import { formatSize } from './lib';

export const OFFICE_PAGE_SIZE = 50;
export const OFFICE_UPLOAD_MAX_BYTES = 209_715_200;
export const BLOCKED_UPLOAD_EXTENSIONS = ['.exe', '.dll', '.bat', '.cmd', '.com', '.msi', '.scr', '.ps1', '.vbs', '.js', '.jar', '.apk', '.dmg', '.iso'];

/** Page 0 replaces the list; a later page is appended, a document already listed keeping its place and taking the newer record. */
export function mergePage(list: readonly OfficeDocument[], page: number, answer: readonly OfficeDocument[]): OfficeDocument[] {
  if (page === 0) return [...answer];
  const fresh = new Map(answer.map((d) => [d.id, d]));
  const merged = list.map((d) => fresh.get(d.id) ?? d);
  const known = new Set(list.map((d) => d.id));
  return [...merged, ...answer.filter((d) => !known.has(d.id))];
}

export type SortKey = 'modified' | 'name';
export type SortDir = 'asc' | 'desc';

const edited = (d: OfficeDocument) => d.lastEditedAt ?? d.updatedAt ?? '';
const collator = new Intl.Collator(undefined, { sensitivity: 'base' });

export function sortDocuments(list: readonly OfficeDocument[], key: SortKey, dir: SortDir): OfficeDocument[] {
  const sorted = [...list].sort((a, b) => (key === 'name' ? collator.compare(a.title, b.title) : edited(a).localeCompare(edited(b))));
  return dir === 'desc' ? sorted.reverse() : sorted;
}

/** A column head chosen: the same key flips; a new key starts newest first for time and A to Z for names. */
export const nextSort = (current: { key: SortKey; dir: SortDir }, key: SortKey): { key: SortKey; dir: SortDir } =>
  current.key === key ? { key, dir: current.dir === 'asc' ? 'desc' : 'asc' } : { key, dir: key === 'modified' ? 'desc' : 'asc' };

/** Why a file may not be uploaded here, or null. */
export function uploadRefusal(file: { name: string; size: number }): string | null {
  if (file.size > OFFICE_UPLOAD_MAX_BYTES) return `${file.name} is larger than the ${formatSize(OFFICE_UPLOAD_MAX_BYTES)} upload limit.`;
  const lower = file.name.toLowerCase();
  if (BLOCKED_UPLOAD_EXTENSIONS.some((ext) => lower.endsWith(ext))) return `${file.name}: this file type can't be uploaded.`;
  return null;
}

export interface BulkOutcome {
  done: number;
  failed: OfficeDocument[];
}

/** Runs one request per document side by side and says how many went through and which did not. */
export async function runBulk(docs: readonly OfficeDocument[], action: (doc: OfficeDocument) => Promise<unknown>): Promise<BulkOutcome> {
  const results = await Promise.allSettled(docs.map((d) => action(d)));
  const failed = docs.filter((_, i) => results[i]?.status === 'rejected');
  return { done: docs.length - failed.length, failed };
}

/** The failure half of a bulk toast: null when everything went through. */
export function bulkFailureText(outcome: BulkOutcome): string | null {
  if (!outcome.failed.length) return null;
  const names = outcome.failed.slice(0, 3).map((d) => `“${d.title}”`).join(', ');
  const more = outcome.failed.length > 3 ? ` and ${outcome.failed.length - 3} more` : '';
  return `${outcome.failed.length} failed: ${names}${more}`;
}

/** A request counter: only the newest request may change the screen. */
export class LatestOnly {
  private counter = 0;
  next(): number {
    return ++this.counter;
  }
  isLatest(ticket: number): boolean {
    return ticket === this.counter;
  }
}
