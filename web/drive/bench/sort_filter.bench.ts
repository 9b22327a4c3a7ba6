// @vitest-environment node
/**
 * Figures for the drive page's client-side filters and sorting over a folder of 2,000 files
 * (run: npx vitest bench --run drive/bench -w web). Goal: under 50 ms per change.
 */
import { bench, describe } from 'vitest';
import { filterAndSortFiles, NO_FILTERS, type SortKey } from '../lib/filters';
import type { DriveFile } from '../types';

const TYPES = ['application/pdf', 'image/png', 'text/plain', 'application/zip', 'video/mp4', 'application/vnd.ms-excel'];
const now = Date.parse('2026-06-01T00:00:00Z');
const files: DriveFile[] = Array.from({ length: 2000 }, (_, i) => ({
  id: `f${i}`,
  originalName: `Report ${(i * 7919) % 2000} draft.${['pdf', 'png', 'txt', 'zip', 'mp4', 'xls'][i % 6]}`,
  mimeType: TYPES[i % TYPES.length]!,
  size: (i * 104_729) % 50_000_000,
  uploaderId: `u${i % 25}`,
  createdAt: new Date(now - ((i * 3_600_000 * 7) % (200 * 86_400_000))).toISOString(),
  updatedAt: new Date(now - ((i * 3_600_000 * 5) % (120 * 86_400_000))).toISOString(),
  resourceType: i % 9 === 0 ? 'channel' : null,
}));
const labels = new Map(Array.from({ length: 25 }, (_, i) => [`u${i}`, `Member ${i}`]));
const owner = (f: DriveFile) => labels.get(f.uploaderId ?? '') ?? 'Unknown';

describe('2,000 files', () => {
  for (const sort of ['name', 'modified', 'size', 'type', 'owner'] as SortKey[]) {
    bench(`sort by ${sort}`, () => {
      filterAndSortFiles(files, NO_FILTERS, sort, 'u0', owner, now);
    });
  }
  bench('filter pdf within 30 days, mine, sorted by name', () => {
    filterAndSortFiles(files, { ...NO_FILTERS, kind: 'pdf', days: 30, sharing: 'mine' }, 'name', 'u0', owner, now);
  });
});
