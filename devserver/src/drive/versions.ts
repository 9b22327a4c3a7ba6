import type { App } from '../core/app.ts';
import type { StoredFile } from '../files/records.ts';

/** A file's versions, newest first; the first is its current content. A file never versioned has one. */
export function versionsOf(app: App, file: StoredFile) {
  const stored = app.store.fileVersions.list((v) => v.fileId === file.id).sort((a, b) => b.version - a.version);
  if (stored.length) return stored;
  return [{ id: `${file.id}-v1`, fileId: file.id, version: 1, versionNote: null, size: file.size, blobKey: file.id, createdAt: file.createdAt }];
}

/**
 * Makes `bytes` the file's new current content: the old content is kept as a version of its own
 * and the new one gets the next number.
 */
export function addVersion(app: App, file: StoredFile, bytes: Buffer, note: string | null): StoredFile {
  const { store } = app;
  const existing = store.fileVersions.list((v) => v.fileId === file.id);
  const current = file.version ?? 1;
  if (!existing.length) {
    const old = store.blobs.get(file.id);
    if (old) store.blobs.set(`version:${file.id}:${current}`, old);
    store.fileVersions.insert({ fileId: file.id, version: current, versionNote: null, size: file.size, blobKey: `version:${file.id}:${current}`, createdAt: file.createdAt });
  }
  const next = current + 1;
  store.blobs.set(`version:${file.id}:${next}`, bytes);
  store.blobs.set(file.id, bytes);
  const now = new Date().toISOString();
  store.fileVersions.insert({ fileId: file.id, version: next, versionNote: note, size: bytes.length, blobKey: `version:${file.id}:${next}`, createdAt: now });
  return store.files.update(file.id, { version: next, size: bytes.length, updatedAt: now })!;
}

