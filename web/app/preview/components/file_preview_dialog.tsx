import { useState } from 'react';
import { Download } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, formatAttachmentSize, toastError } from '@zentrova-one/ui';
import type { FileRecord } from '../../api';
import { downloadFile, downloadFileToDisk, fetchFilePreview, useFileMediaSource } from '../../files';
import { previewKind } from '../lib/preview_kind';
import { PREVIEW_TEXT } from '../texts';
import { DocumentRenderer, ExtractedText, PreviewSpinner, textPreviewOf } from './document_renderer';
import { PdfPages } from './pdf_pages';
import { useBlobUrl } from './use_blob_url';

export interface FilePreviewDialogProps {
  file: FileRecord | null | undefined;
  open: boolean;
  onOpenChange(open: boolean): void;
}

interface ArchiveMetadata {
  archiveEntries?: unknown;
  archiveEntryCount?: unknown;
}

export function ArchiveListing({ file }: { file: FileRecord }) {
  const meta = (file.metadata ?? {}) as ArchiveMetadata;
  const names = Array.isArray(meta.archiveEntries) ? meta.archiveEntries.map(String) : [];
  const count = typeof meta.archiveEntryCount === 'number' ? meta.archiveEntryCount : names.length;
  if (names.length === 0) return <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>;
  return (
    <pre className="max-h-[60vh] overflow-auto rounded-md bg-surface p-3 text-xs text-text">
      {names.join('\n')}
      {count > names.length && `\n${PREVIEW_TEXT.moreEntries(count - names.length)}`}
    </pre>
  );
}

function ImagePreview({ file }: { file: FileRecord }) {
  const { url, loading, failed } = useBlobUrl(file.id, [() => fetchFilePreview(file.id, 'preview'), () => downloadFile(file.id)]);
  if (loading) return <PreviewSpinner />;
  if (failed || !url) return <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>;
  return <img src={url} alt={file.originalName} className="mx-auto max-h-[70vh] max-w-full rounded-md object-contain" />;
}

/** A video or sound streams from the file store's signed address (a meeting recording can be long). */
function StreamedMedia({ file, kind }: { file: FileRecord; kind: 'video' | 'audio' }) {
  const { src, error, onError, onLoadedMetadata } = useFileMediaSource(file.id);
  if (error) return <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>;
  if (!src) return <PreviewSpinner />;
  if (kind === 'video') return <video src={src} controls onError={onError} onLoadedMetadata={onLoadedMetadata} className="max-h-[70vh] w-full rounded-md bg-black" />;
  return <audio src={src} controls onError={onError} onLoadedMetadata={onLoadedMetadata} className="w-full" />;
}

/** The preview body by the file's kind. */
export function PreviewBody({ file }: { file: FileRecord }) {
  const kind = previewKind(file);
  switch (kind) {
    case 'image':
      return <ImagePreview file={file} />;
    case 'video':
    case 'audio':
      return <StreamedMedia file={file} kind={kind} />;
    case 'pdf':
      return <PdfPages fileId={file.id} name={file.originalName} load={() => downloadFile(file.id)} />;
    case 'document':
      return <DocumentRenderer file={file} />;
    case 'text':
      return textPreviewOf(file) ? <ExtractedText file={file} /> : <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.documentEmpty}</p>;
    case 'archive':
      return <ArchiveListing file={file} />;
    default:
      return <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>;
  }
}

export function useDownloadToDisk(file: Pick<FileRecord, 'id' | 'originalName'> | null | undefined) {
  const [running, setRunning] = useState(false);
  const run = async () => {
    if (!file || running) return;
    setRunning(true);
    try {
      await downloadFileToDisk(file.id, file.originalName);
    } catch (error) {
      toastError(error, PREVIEW_TEXT.downloadFailed);
    } finally {
      setRunning(false);
    }
  };
  return { running, run };
}

/** The preview dialog of one stored file; media are loaded only while it is open. */
export function FilePreviewDialog({ file, open, onOpenChange }: FilePreviewDialogProps) {
  const download = useDownloadToDisk(file);
  const description = file ? `${formatAttachmentSize(file.size)} · ${file.mimeType}` : PREVIEW_TEXT.loading;
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-[960px]">
        <DialogHeader>
          <DialogTitle className="truncate">{file?.originalName || PREVIEW_TEXT.attachment}</DialogTitle>
          <DialogDescription>{description}</DialogDescription>
        </DialogHeader>
        {open && (file ? <PreviewBody file={file} /> : <PreviewSpinner />)}
        <div className="mt-4 flex justify-end">
          <Button variant="secondary" onClick={download.run} disabled={!file || download.running}>
            <Download aria-hidden />
            {download.running ? PREVIEW_TEXT.downloading : PREVIEW_TEXT.download}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
