import { uploadFile } from '../../app/files';
import { updateOfficeDocument } from '../api';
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
  setMeta(documentId: string, meta: Record<string, unknown>): Promise<unknown>;
  now(): Date;
}

const realDeps: PreserveDeps = {
  upload: (file, target) => uploadFile(file, target),
  setMeta: (id, meta) => updateOfficeDocument(id, { meta }),
  now: () => new Date(),
};

/**
 * Keeps an imported file itself in the file store, attached to the document, and records it in
 * the document's meta. Meta changes key by key on the server, so only the `compatibility` key is
 * sent and the page settings and every other key stay as they are.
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
  await deps.setMeta(documentId, { compatibility });
  return stored.id;
}
