/** The arithmetic of multipart uploads, free of the network. */

/** Files of this many bytes or more go in parts (64 MiB). */
export const MULTIPART_THRESHOLD = 67_108_864;
/** Part addresses are signed this many at a time. */
export const SIGN_BATCH_SIZE = 100;

/** Bytes [start, end) of part `n` (from 1). */
export function partRange(n: number, partSize: number, fileSize: number): { start: number; end: number } {
  const start = (n - 1) * partSize;
  return { start, end: Math.min(n * partSize, fileSize) };
}

/** Part numbers 1..partCount in batches of `SIGN_BATCH_SIZE`. */
export function partBatches(partCount: number, batchSize = SIGN_BATCH_SIZE): number[][] {
  const batches: number[][] = [];
  for (let first = 1; first <= partCount; first += batchSize) {
    const last = Math.min(first + batchSize - 1, partCount);
    batches.push(Array.from({ length: last - first + 1 }, (_, i) => first + i));
  }
  return batches;
}

/** Rounded percentage of the bytes sent, never 100 before the upload is complete. */
export function uploadPercent(sentBytes: number, fileSize: number): number {
  if (fileSize <= 0) return 99;
  return Math.min(99, Math.round((sentBytes / fileSize) * 100));
}
