/** Bytes read at a time while hashing: the file is never held whole. */
export const HASH_CHUNK_BYTES = 4 * 1024 * 1024;

/**
 * The SHA-256 of a file as lower-case hex, read slice by slice, so a file of
 * several gigabytes needs no more memory than one slice. Null when the
 * platform cannot hash (no WebAssembly) or `signal` stopped it.
 */
export async function sha256OfBlob(
  blob: Blob,
  onProgress?: (hashedBytes: number) => void,
  chunkBytes = HASH_CHUNK_BYTES,
  signal?: AbortSignal,
): Promise<string | null> {
  let hasher: Awaited<ReturnType<typeof import('hash-wasm').createSHA256>>;
  try {
    const { createSHA256 } = await import('hash-wasm');
    hasher = await createSHA256();
  } catch {
    return null;
  }
  hasher.init();
  for (let offset = 0; offset < blob.size; offset += chunkBytes) {
    if (signal?.aborted) return null;
    const slice = blob.slice(offset, Math.min(offset + chunkBytes, blob.size));
    hasher.update(new Uint8Array(await slice.arrayBuffer()));
    onProgress?.(Math.min(offset + chunkBytes, blob.size));
  }
  return hasher.digest('hex');
}
