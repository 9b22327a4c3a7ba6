import { uploadFile } from '../../app/files';
import { getOfficeDocument, updateOfficeDocument } from '../api';
import type { OoxmlKind } from './report';

/** The record of an import's source on the document (meta.compatibility). */
export interface SourceRecord {
  sourceFormat: OoxmlKind;
  sourceFileId: string;
  sourceFileName: string;
  sourceFileSize: number;
  preservedAt: string;
}

export interface PreserveDeps {
  upload(file: Blob, target: { resourceType: string; resourceId: string }): Promise<{ id: string }>;
  getMeta(documentId: string): Promise<Record<string, unknown> | null | undefined>;
  setMeta(documentId: string, meta: Record<string, unknown>): Promise<unknown>;
  now(): Date;
}

const realDeps: PreserveDeps = {
  upload: (file, target) => uploadFile(file, target),
  getMeta: async (id) => (await getOfficeDocument(id)).meta,
  setMeta: (id, meta) => updateOfficeDocument(id, { meta }),
  now: () => new Date(),
};

/**
 * Keeps an imported file itself in the file store, attached to the document, and records it in
 * the document's meta. The server replaces meta as a whole, so the record is added to the meta
 * the document has now rather than sent alone (which would wipe its page settings and the rest).
 * Answers the stored file's id; a failure of either step rejects, failing the import.
 */
export async function preserveSourceFile(documentId: string, file: Blob, kind: OoxmlKind, deps: PreserveDeps = realDeps): Promise<string> {
  const stored = await deps.upload(file, { resourceType: 'office_doc', resourceId: documentId });
  const compatibility: SourceRecord = {
    sourceFormat: kind,
    sourceFileId: stored.id,
    sourceFileName: 'name' in file && typeof file.name === 'string' ? file.name : `source.${kind}`,
    sourceFileSize: file.size,
    preservedAt: deps.now().toISOString(),
  };
  const meta = await deps.getMeta(documentId);
  await deps.setMeta(documentId, { ...(meta ?? {}), compatibility });
  return stored.id;
}
