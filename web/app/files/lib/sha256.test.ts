// @vitest-environment jsdom
import { Blob as NodeBlob } from 'node:buffer';
import { createHash } from 'node:crypto';
import { HASH_BUFFER_BYTES, HASH_CHUNK_BYTES, PLATFORM_DIGEST_MAX_BYTES, SLICES_READ_AHEAD, sha256OfBlob } from './sha256';

/** A blob that refuses to be read whole, as a multi-gigabyte file should never be, and has no stream. */
class WholeReadRefused extends Blob {
  override arrayBuffer(): Promise<ArrayBuffer> {
    throw new Error('read whole');
  }
  override stream(): ReadableStream<Uint8Array<ArrayBuffer>> {
    throw new TypeError('no streams here');
  }
}

const patterned = (length: number) => Uint8Array.from({ length }, (_, i) => (i * 7 + (i >> 12)) % 256);
const nodeDigest = (bytes: Uint8Array) => createHash('sha256').update(bytes).digest('hex');

/** The three ways a file is read: a byte stream into our buffers, slices (no stream), or a plain stream that cannot fill our buffers. */
const kinds = {
  byteStream: (bytes: Uint8Array) => new NodeBlob([bytes]) as unknown as Blob,
  slicesOnly: (bytes: Uint8Array) => new Blob([bytes as Uint8Array<ArrayBuffer>]),
  plainStream: (bytes: Uint8Array) => new PlainStreamBlob([bytes as Uint8Array<ArrayBuffer>]),
};

/** As WebKit's files: `stream()` gives a stream that is not a byte stream, which is left unread only if cancelled. */
class PlainStreamBlob extends Blob {
  cancelled = 0;
  override stream(): ReadableStream<Uint8Array<ArrayBuffer>> {
    return new ReadableStream<Uint8Array<ArrayBuffer>>({
      pull: (controller) => controller.close(),
      cancel: () => {
        this.cancelled++;
      },
    });
  }
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('SHA-256 of a file', () => {
  const sizes = [
    0,
    1,
    64 * 1024 + 1,
    PLATFORM_DIGEST_MAX_BYTES,
    PLATFORM_DIGEST_MAX_BYTES + 1,
    2 * HASH_CHUNK_BYTES,
    2 * HASH_CHUNK_BYTES + 5,
    3 * HASH_BUFFER_BYTES - 1,
  ];
  const cases = Object.keys(kinds).flatMap((kind) => sizes.map((size) => [kind, size] as [keyof typeof kinds, number]));

  it.each(cases)('%s of %i bytes: lower-case hex of the whole file, by the platform digest only up to its bound', async (kind, size) => {
    const bytes = patterned(size);
    const digest = vi.spyOn(globalThis.crypto.subtle, 'digest');
    const progress: number[] = [];
    const hex = await sha256OfBlob(kinds[kind](bytes), (n) => progress.push(n));
    expect(hex).toBe(nodeDigest(bytes));
    expect(hex).toMatch(/^[0-9a-f]{64}$/);
    expect(digest).toHaveBeenCalledTimes(size <= PLATFORM_DIGEST_MAX_BYTES ? 1 : 0);
    expect(progress.at(-1) ?? 0).toBe(size);
  });

  it.each([1, 7, 999, 1000, 4096])('slices of %i bytes give the digest of the whole file', async (chunk) => {
    const bytes = Uint8Array.from({ length: 1000 }, (_, i) => (i * 31) % 251);
    const read: number[] = [];
    await expect(sha256OfBlob(new WholeReadRefused([bytes]), (n) => read.push(n), chunk)).resolves.toBe(nodeDigest(bytes));
    expect(read[read.length - 1]).toBe(1000);
    expect(read.length).toBe(Math.ceil(1000 / chunk));
  });

  it('reads a streamable file into two buffers taken in turn', async () => {
    const big = patterned(3 * HASH_BUFFER_BYTES + 5);
    const read: number[] = [];
    await expect(sha256OfBlob(kinds.byteStream(big), (n) => read.push(n))).resolves.toBe(nodeDigest(big));
    expect(read.length).toBeGreaterThanOrEqual(4);
    expect(read[read.length - 1]).toBe(big.length);
  });

  it('a stream that cannot fill our buffers is cancelled, so the file is not read twice over', async () => {
    const bytes = patterned(PLATFORM_DIGEST_MAX_BYTES + 3);
    const blob = kinds.plainStream(bytes);
    await expect(sha256OfBlob(blob)).resolves.toBe(nodeDigest(bytes));
    expect(blob.cancelled).toBe(1);
  });

  it('reads the next slices while one is hashed, never more than a few at once', async () => {
    const bytes = patterned(20 * 1000);
    let inFlight = 0;
    let most = 0;
    const slice = Blob.prototype.slice;
    vi.spyOn(Blob.prototype, 'slice').mockImplementation(function (this: Blob, ...args) {
      const part = slice.apply(this, args);
      part.arrayBuffer = async () => {
        inFlight++;
        most = Math.max(most, inFlight);
        await new Promise((r) => setTimeout(r, 1));
        inFlight--;
        return Blob.prototype.arrayBuffer.call(part);
      };
      return part;
    });
    await expect(sha256OfBlob(new WholeReadRefused([bytes]), undefined, 1000)).resolves.toBe(nodeDigest(bytes));
    expect(most).toBe(SLICES_READ_AHEAD);
  });

  it.each([
    ['no digest at all', () => vi.stubGlobal('crypto', {})],
    ['no crypto object', () => vi.stubGlobal('crypto', undefined)],
    ['a digest that refuses (not a secure context)', () => vi.spyOn(globalThis.crypto.subtle, 'digest').mockRejectedValue(new DOMException('no', 'NotSupportedError'))],
  ])('a platform with %s falls back to hashing the file itself', async (_, platform) => {
    platform();
    const bytes = patterned(1000);
    await expect(sha256OfBlob(new Blob([bytes]))).resolves.toBe(nodeDigest(bytes));
  });
});

describe('cancelling the hash', () => {
  it.each([
    ['before it starts (small file)', 10],
    ['before it starts (large file)', PLATFORM_DIGEST_MAX_BYTES + 1],
  ])('%s answers nothing and reads nothing', async (_, size) => {
    const controller = new AbortController();
    controller.abort();
    const blob = new Blob([patterned(size)]);
    const read = vi.spyOn(blob, 'arrayBuffer');
    const sliced = vi.spyOn(blob, 'slice');
    await expect(sha256OfBlob(blob, undefined, undefined, controller.signal)).resolves.toBeNull();
    expect(read).not.toHaveBeenCalled();
    expect(sliced).not.toHaveBeenCalled();
  });

  it('stops a small file at once while it is still being read', async () => {
    const controller = new AbortController();
    const blob = new Blob([patterned(10)]);
    vi.spyOn(blob, 'arrayBuffer').mockReturnValue(new Promise(() => {}));
    const hashing = sha256OfBlob(blob, undefined, undefined, controller.signal);
    controller.abort();
    await expect(hashing).resolves.toBeNull();
  });

  it.each([
    ['in slices', () => Object.assign(new Blob([patterned(PLATFORM_DIGEST_MAX_BYTES + 1)]), { slice: () => ({ arrayBuffer: () => new Promise(() => {}) }) })],
    ['from its byte stream', () => Object.assign(new Blob([patterned(PLATFORM_DIGEST_MAX_BYTES + 1)]), { stream: () => new ReadableStream({ type: 'bytes' }) })],
  ])('stops a large file at once while it is still being read %s', async (_, makeBlob) => {
    const controller = new AbortController();
    const hashing = sha256OfBlob(makeBlob() as Blob, undefined, undefined, controller.signal);
    await new Promise((r) => setTimeout(r, 10));
    controller.abort();
    await expect(hashing).resolves.toBeNull();
  });

  it.each(Object.keys(kinds) as (keyof typeof kinds)[])('stops a large %s part way, reading no further', async (kind) => {
    const controller = new AbortController();
    const bytes = patterned(6 * HASH_CHUNK_BYTES);
    const progress: number[] = [];
    const hashing = sha256OfBlob(
      kinds[kind](bytes),
      (n) => {
        progress.push(n);
        controller.abort();
      },
      HASH_CHUNK_BYTES,
      controller.signal,
    );
    await expect(hashing).resolves.toBeNull();
    expect(progress).toHaveLength(1);
    expect(progress[0]).toBeLessThan(bytes.length);
  });
});
