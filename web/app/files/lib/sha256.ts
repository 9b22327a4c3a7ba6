/** Bytes read at a time while hashing: the file is never held whole. */
export const HASH_CHUNK_BYTES = 4 * 1024 * 1024;
/**
 * Size of each of the two buffers read into again and again where the platform can: one is
 * being filled from the file while the other is hashed, so reading costs (nearly) no time of its own.
 */
export const HASH_BUFFER_BYTES = 4 * 1024 * 1024;
/**
 * Files up to this size are read whole and hashed by the platform's own digest: no WebAssembly
 * module to load for the many small files, and no more memory than one chunk pair. Above it,
 * WebAssembly hashing of the streamed file is as fast or faster (Chromium's digest runs at about
 * its speed, and WebKit reads a file whole more slowly than in slices), and memory stays flat.
 */
export const PLATFORM_DIGEST_MAX_BYTES = 4 * 1024 * 1024;
/** Slices being read while the one before them is hashed, where the file has no byte stream. */
export const SLICES_READ_AHEAD = 2;

type Hasher = Awaited<ReturnType<typeof import('hash-wasm').createSHA256>>;

const toHex = (bytes: Uint8Array) => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

/** Settles with `work`, or with null as soon as `signal` stops it (the work is then dropped). */
function unlessAborted<T>(work: Promise<T>, signal?: AbortSignal): Promise<T | null> {
  if (!signal) return work;
  if (signal.aborted) return Promise.resolve(null);
  return new Promise<T | null>((resolve, reject) => {
    const onAbort = () => resolve(null);
    signal.addEventListener('abort', onAbort, { once: true });
    work.then(
      (value) => {
        signal.removeEventListener('abort', onAbort);
        resolve(value);
      },
      (error: unknown) => {
        signal.removeEventListener('abort', onAbort);
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

/**
 * The platform's digest of the whole blob: the hex, null when `signal` stopped it, undefined when
 * the platform has no digest to offer (not a secure context, or none at all) or refused it.
 */
async function platformDigest(blob: Blob, signal?: AbortSignal): Promise<string | null | undefined> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) return undefined;
  try {
    const bytes = await unlessAborted(blob.arrayBuffer(), signal);
    if (bytes === null) return null;
    const digest = await unlessAborted(subtle.digest('SHA-256', bytes), signal);
    return digest === null ? null : toHex(new Uint8Array(digest));
  } catch {
    return undefined;
  }
}

/** A reader that fills buffers of ours (so memory stays flat), where the platform has one. */
function bufferReader(blob: Blob): ReadableStreamBYOBReader | null {
  let stream: ReadableStream<Uint8Array>;
  try {
    stream = blob.stream();
  } catch {
    return null;
  }
  try {
    return stream.getReader({ mode: 'byob' });
  } catch {
    // Not a byte stream (WebKit's): left open, it would go on reading the whole file beside the slices.
    void stream.cancel().catch(() => {});
    return null;
  }
}

async function hashIntoBuffers(reader: ReadableStreamBYOBReader, hasher: Hasher, onProgress?: (n: number) => void, signal?: AbortSignal) {
  let spare = new ArrayBuffer(HASH_BUFFER_BYTES);
  let pending = reader.read(new Uint8Array(new ArrayBuffer(HASH_BUFFER_BYTES)));
  let hashed = 0;
  for (;;) {
    const read = await unlessAborted(pending, signal);
    if (read === null) {
      void reader.cancel().catch(() => {});
      return false;
    }
    const { done, value } = read;
    if (done || !value) return true;
    // The next block is read while this one is hashed.
    pending = reader.read(new Uint8Array(spare));
    hasher.update(value);
    hashed += value.byteLength;
    onProgress?.(hashed);
    spare = value.buffer as ArrayBuffer;
  }
}

/** Slice by slice, the next ones read while this one is hashed: a read of a slice waits on the platform more than on the disk. */
async function hashSlices(blob: Blob, hasher: Hasher, chunkBytes: number, onProgress?: (n: number) => void, signal?: AbortSignal) {
  const reads: Promise<ArrayBuffer>[] = [];
  let nextOffset = 0;
  const readAhead = () => {
    while (reads.length < SLICES_READ_AHEAD && nextOffset < blob.size) {
      const read = blob.slice(nextOffset, Math.min(nextOffset + chunkBytes, blob.size)).arrayBuffer();
      read.catch(() => {}); // a read left behind by a cancelled or failed hash has no one waiting on it
      reads.push(read);
      nextOffset += chunkBytes;
    }
  };
  let hashed = 0;
  readAhead();
  while (reads.length > 0) {
    const bytes = await unlessAborted(reads.shift()!, signal);
    if (bytes === null) return false;
    readAhead();
    hasher.update(new Uint8Array(bytes));
    hashed += bytes.byteLength;
    onProgress?.(hashed);
  }
  return true;
}

/**
 * The SHA-256 of a file as lower-case hex. A small file is read whole and hashed by the
 * platform's digest; a larger one is read piece by piece and hashed by WebAssembly, so a file of
 * several gigabytes needs no more memory than a few pieces: into a reused pair of buffers where
 * the platform's file streams allow it, else slice by slice with the next slices read ahead.
 * Null when the platform cannot hash (no digest and no WebAssembly) or `signal` stopped it.
 */
export async function sha256OfBlob(
  blob: Blob,
  onProgress?: (hashedBytes: number) => void,
  chunkBytes = HASH_CHUNK_BYTES,
  signal?: AbortSignal,
): Promise<string | null> {
  if (signal?.aborted) return null;
  if (blob.size <= PLATFORM_DIGEST_MAX_BYTES) {
    const digest = await platformDigest(blob, signal);
    if (digest !== undefined) {
      if (digest !== null) onProgress?.(blob.size);
      return digest;
    }
  }
  let hasher: Hasher;
  try {
    const { createSHA256 } = await import('hash-wasm');
    hasher = await createSHA256();
  } catch {
    return null;
  }
  hasher.init();
  const reader = bufferReader(blob);
  const finished = reader
    ? await hashIntoBuffers(reader, hasher, onProgress, signal)
    : await hashSlices(blob, hasher, chunkBytes, onProgress, signal);
  return finished ? hasher.digest('hex') : null;
}
