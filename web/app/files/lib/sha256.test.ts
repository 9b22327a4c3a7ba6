import { Blob as NodeBlob } from 'node:buffer';
import { createHash } from 'node:crypto';
import { HASH_BUFFER_BYTES, sha256OfBlob } from './sha256';

/** A blob that refuses to be read whole, as a multi-gigabyte file should never be, and has no stream. */
class WholeReadRefused extends Blob {
  override arrayBuffer(): Promise<ArrayBuffer> {
    throw new Error('read whole');
  }
  override stream(): ReadableStream<Uint8Array<ArrayBuffer>> {
    throw new TypeError('no streams here');
  }
}

describe('incremental SHA-256', () => {
  const bytes = Uint8Array.from({ length: 1000 }, (_, i) => (i * 31) % 251);
  const want = createHash('sha256').update(bytes).digest('hex');

  it.each([1, 7, 999, 1000, 4096])('slices of %i bytes give the digest of the whole file', async (chunk) => {
    const read: number[] = [];
    await expect(sha256OfBlob(new WholeReadRefused([bytes]), (n) => read.push(n), chunk)).resolves.toBe(want);
    expect(read[read.length - 1]).toBe(1000);
    expect(read.length).toBe(Math.ceil(1000 / chunk));
  });

  it('reads a streamable file into two buffers taken in turn', async () => {
    const big = Uint8Array.from({ length: 3 * HASH_BUFFER_BYTES + 5 }, (_, i) => (i * 7) % 256);
    const blob = new NodeBlob([big]) as unknown as Blob;
    const read: number[] = [];
    await expect(sha256OfBlob(blob, (n) => read.push(n))).resolves.toBe(createHash('sha256').update(big).digest('hex'));
    expect(read.length).toBeGreaterThanOrEqual(4);
    expect(read[read.length - 1]).toBe(big.length);
  });

  it('hashes an empty file', async () => {
    await expect(sha256OfBlob(new Blob([]))).resolves.toBe(createHash('sha256').digest('hex'));
  });

  it('stops when cancelled', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(sha256OfBlob(new Blob([bytes]), undefined, 10, controller.signal)).resolves.toBeNull();
  });
});
