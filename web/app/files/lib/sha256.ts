/** Bytes read at a time while hashing: the file is never held whole. */
export const HASH_CHUNK_BYTES = 4 * 1024 * 1024;
/**
 * Size of each of the two buffers read into again and again where the platform can: one is
 * being filled from the file while the other is hashed, so reading costs (nearly) no time of its own.
 */
export const HASH_BUFFER_BYTES = 4 * 1024 * 1024;

type Hasher = Awaited<ReturnType<typeof import('hash-wasm').createSHA256>>;

/** A reader that fills buffers of ours (so memory stays flat), where the platform has one. */
function bufferReader(blob: Blob): ReadableStreamBYOBReader | null {
  try {
    return blob.stream().getReader({ mode: 'byob' });
  } catch {
    return null;
  }
}

async function hashIntoBuffers(reader: ReadableStreamBYOBReader, hasher: Hasher, onProgress?: (n: number) => void, signal?: AbortSignal) {
  let spare = new ArrayBuffer(HASH_BUFFER_BYTES);
  let pending = reader.read(new Uint8Array(new ArrayBuffer(HASH_BUFFER_BYTES)));
  let hashed = 0;
  for (;;) {
    const { done, value } = await pending;
    if (signal?.aborted) {
      void reader.cancel().catch(() => {});
      return false;
    }
    if (done || !value) return true;
    // The next block is read while this one is hashed.
    pending = reader.read(new Uint8Array(spare));
    hasher.update(value);
    hashed += value.byteLength;
    onProgress?.(hashed);
    spare = value.buffer as ArrayBuffer;
  }
}

async function hashSlices(blob: Blob, hasher: Hasher, chunkBytes: number, onProgress?: (n: number) => void, signal?: AbortSignal) {
  for (let offset = 0; offset < blob.size; offset += chunkBytes) {
    if (signal?.aborted) return false;
    const slice = blob.slice(offset, Math.min(offset + chunkBytes, blob.size));
    hasher.update(new Uint8Array(await slice.arrayBuffer()));
    onProgress?.(Math.min(offset + chunkBytes, blob.size));
  }
  return true;
}

/**
 * The SHA-256 of a file as lower-case hex, read piece by piece, so a file of
 * several gigabytes needs no more memory than one piece: into a reused
 * pair of buffers where the platform's file streams allow it, else slice by slice.
 * Null when the platform cannot hash (no WebAssembly) or `signal` stopped it.
 */
export async function sha256OfBlob(
  blob: Blob,
  onProgress?: (hashedBytes: number) => void,
  chunkBytes = HASH_CHUNK_BYTES,
  signal?: AbortSignal,
): Promise<string | null> {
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
