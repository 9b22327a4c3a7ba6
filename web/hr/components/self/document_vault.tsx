// An employee's document vault: their documents to download, the ones they uploaded to delete, and uploads.
import { useState } from 'react';
import { Download, FileText, Loader2, Trash2, Upload } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, ErrorState, ListSkeleton, useConfirm } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { downloadFileToDisk, useUploadFile } from '../../../app/files';
import { useMe } from '../../../app/query';
import { useDeleteEmployeeDocument, useEmployeeDocuments, useUploadEmployeeDocument } from '../../queries';
import { VAULT_CATEGORIES, documentLine, mayDeleteFromVault, savedName, shownName, vaultDocumentBody, type VaultCategory } from '../../lib/self/document_vault';
import type { EmployeeDocument } from '../../types';
import { Field, SelectField, TextField } from '../people/fields';

export const VAULT_TEXT = {
  title: 'Documents',
  upload: 'Upload',
  failed: "Couldn't load your documents.",
  empty: 'No documents uploaded yet.',
  downloadFailed: 'Download failed.',
  dialogTitle: 'Upload document',
  dialogDescription: 'Add a file to your document vault.',
  file: 'File *',
  chooseFile: 'Choose a file…',
  category: 'Category',
  expiry: 'Expiry date',
  uploadFailed: 'The upload failed — please try again.',
  cancel: 'Cancel',
};

export function DocumentVault({ employeeId }: { employeeId: string }) {
  const documents = useEmployeeDocuments({ employeeId });
  const remove = useDeleteEmployeeDocument();
  const me = useMe();
  const { confirm, dialog } = useConfirm();
  const [uploading, setUploading] = useState(false);
  const [downloading, setDownloading] = useState<string | null>(null);
  const [downloadFailed, setDownloadFailed] = useState(false);

  const download = async (doc: EmployeeDocument) => {
    setDownloading(doc.id);
    setDownloadFailed(false);
    try {
      await downloadFileToDisk(doc.fileId, savedName(doc));
    } catch {
      setDownloadFailed(true);
    } finally {
      setDownloading(null);
    }
  };
  const del = async (doc: EmployeeDocument) => {
    if (!(await confirm({ message: `Delete ${doc.name?.trim() || 'this document'}?`, confirmLabel: 'Delete' }))) return;
    await remove.mutateAsync(doc.id);
  };

  let body;
  if (documents.isPending) body = <ListSkeleton rows={3} />;
  else if (documents.error) body = <ErrorState message={VAULT_TEXT.failed} onRetry={() => void documents.refetch()} />;
  else if (documents.data.length === 0) body = <p className="text-sm text-text-muted">{VAULT_TEXT.empty}</p>;
  else
    body = (
      <ul className="flex flex-col divide-y divide-border">
        {documents.data.map((doc) => (
          <li key={doc.id} className="flex items-center justify-between gap-2 py-2">
            <div className="flex min-w-0 items-center gap-2">
              <FileText aria-hidden className="size-4 shrink-0 text-text-muted" />
              <div className="min-w-0">
                <p className="truncate text-sm font-medium">{shownName(doc)}</p>
                <p className="text-xs text-text-muted">{documentLine(doc)}</p>
              </div>
            </div>
            <div className="flex shrink-0 gap-1">
              <Button variant="ghost" size="icon" className="size-8" aria-label={`Download ${shownName(doc)}`} disabled={downloading === doc.id} onClick={() => void download(doc)}>
                {downloading === doc.id ? <Loader2 aria-hidden className="animate-spin" /> : <Download aria-hidden />}
              </Button>
              {mayDeleteFromVault(doc, me.data?.id) && (
                <Button variant="ghost" size="icon" className="size-8" aria-label={`Delete ${shownName(doc)}`} onClick={() => void del(doc)}>
                  <Trash2 aria-hidden />
                </Button>
              )}
            </div>
          </li>
        ))}
      </ul>
    );

  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label={VAULT_TEXT.title}>
      <div className="mb-2 flex items-center justify-between">
        <h3 className="font-semibold">{VAULT_TEXT.title}</h3>
        <Button variant="secondary" size="sm" onClick={() => setUploading(true)}>
          <Upload aria-hidden /> {VAULT_TEXT.upload}
        </Button>
      </div>
      {body}
      {downloadFailed && (
        <p role="alert" className="mt-2 text-sm text-error">
          {VAULT_TEXT.downloadFailed}
        </p>
      )}
      {uploading && <UploadDocumentDialog employeeId={employeeId} onClose={() => setUploading(false)} />}
      {dialog}
    </section>
  );
}

export function UploadDocumentDialog({ employeeId, onClose }: { employeeId: string; onClose: () => void }) {
  const [file, setFile] = useState<File | null>(null);
  const [category, setCategory] = useState<VaultCategory>('identity');
  const [expiresAt, setExpiresAt] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const { upload } = useUploadFile();
  const create = useUploadEmployeeDocument();

  const submit = async () => {
    if (!file) return;
    setRunning(true);
    setError(null);
    try {
      const record = await upload(file);
      await create.mutateAsync(vaultDocumentBody({ employeeId, fileId: record.id, fileName: file.name, category, expiresAt }));
      onClose();
    } catch (e) {
      setError(humanizeError(e, VAULT_TEXT.uploadFailed));
    } finally {
      setRunning(false);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && !running && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{VAULT_TEXT.dialogTitle}</DialogTitle>
          <DialogDescription>{VAULT_TEXT.dialogDescription}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label={VAULT_TEXT.file}>
            {(id) => (
              <label htmlFor={id} className="flex h-9 cursor-pointer items-center rounded-md border border-border bg-surface-elevated px-2 text-sm text-text hover:bg-surface">
                <span className="truncate">{file?.name ?? VAULT_TEXT.chooseFile}</span>
                <input id={id} type="file" className="sr-only" disabled={running} onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
              </label>
            )}
          </Field>
          <SelectField label={VAULT_TEXT.category} value={category} onChange={(v) => setCategory(v as VaultCategory)} choices={VAULT_CATEGORIES.map((c) => ({ value: c, label: c[0]!.toUpperCase() + c.slice(1) }))} />
          <TextField label={VAULT_TEXT.expiry} type="date" value={expiresAt} onChange={setExpiresAt} />
        </div>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" disabled={running} onClick={onClose}>
            {VAULT_TEXT.cancel}
          </Button>
          <Button disabled={!file || running} onClick={() => void submit()}>
            {VAULT_TEXT.upload}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
