/** Bytes read at a time while hashing: the file is never held whole. */
export const HASH_CHUNK_BYTES = 4 * 1024 * 1024;
/** Size of the one buffer that is read into again and again where the platform can. */
export const HASH_BUFFER_BYTES = 1024 * 1024;

type Hasher = Awaited<ReturnType<typeof import('hash-wasm').createSHA256>>;

/** A reader that fills a buffer of ours (so memory stays flat), where the platform has one. */
function bufferReader(blob: Blob): ReadableStreamBYOBReader | null {
  try {
    return blob.stream().getReader({ mode: 'byob' });
  } catch {
    return null;
  }
}

async function hashIntoBuffer(reader: ReadableStreamBYOBReader, hasher: Hasher, onProgress?: (n: number) => void, signal?: AbortSignal) {
  let buffer = new ArrayBuffer(HASH_BUFFER_BYTES);
  let hashed = 0;
  for (;;) {
    if (signal?.aborted) {
      void reader.cancel().catch(() => {});
      return false;
    }
    const { done, value } = await reader.read(new Uint8Array(buffer));
    if (done || !value) return true;
    hasher.update(value);
    hashed += value.byteLength;
    onProgress?.(hashed);
    buffer = value.buffer as ArrayBuffer;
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
 * several gigabytes needs no more memory than one piece: into one reused
 * buffer where the platform's file streams allow it, else slice by slice.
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
    ? await hashIntoBuffer(reader, hasher, onProgress, signal)
    : await hashSlices(blob, hasher, chunkBytes, onProgress, signal);
  return finished ? hasher.digest('hex') : null;
}
