const MEGABYTE = 1_048_576;

/** Megabytes of 1048576 bytes: one decimal below 10 MB, none from 10 MB, "0 MB" for nothing. */
export function formatMegabytes(bytes: number): string {
  const mb = Math.max(0, bytes) / MEGABYTE;
  if (mb === 0) return '0 MB';
  const tenths = Math.round(mb * 10) / 10;
  return tenths < 10 ? `${tenths.toFixed(1)} MB` : `${Math.round(mb)} MB`;
}

/** Rounded percentage of a download, at most 100. */
export function downloadPercent(done: number, total: number): number {
  return Math.min(100, Math.round((done / total) * 100));
}
