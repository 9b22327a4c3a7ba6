import { useState } from 'react';
import { Archive, Download, File, FileText, Film, Image as ImageIcon, Music, Play } from 'lucide-react';
import { Button, formatAttachmentSize } from '@zentrova-one/ui';
import type { FileRecord } from '../../api';
import { downloadFile, fetchFilePreview } from '../../files';
import { useFile } from '../../query';
import { previewKind, type PreviewKind } from '../lib/preview_kind';
import { PREVIEW_TEXT } from '../texts';
import { FilePreviewDialog, useDownloadToDisk } from './file_preview_dialog';
import { useBlobUrl } from './use_blob_url';

const KIND_ICONS: Record<PreviewKind, typeof File> = {
  image: ImageIcon,
  video: Film,
  audio: Music,
  pdf: FileText,
  document: FileText,
  text: FileText,
  archive: Archive,
  other: File,
};

function NameAndSize({ file, onDownload, downloading }: { file: FileRecord; onDownload(): void; downloading: boolean }) {
  return (
    <div className="flex items-center gap-2 text-xs">
      <span className="min-w-0 flex-1 truncate text-text">{file.originalName}</span>
      <span className="text-text-muted">{formatAttachmentSize(file.size)}</span>
      <Button variant="ghost" size="icon" aria-label={PREVIEW_TEXT.downloadName(file.originalName)} onClick={onDownload} disabled={downloading}>
        <Download aria-hidden />
      </Button>
    </div>
  );
}

function ImageAttachment({ file, onOpen, download }: { file: FileRecord; onOpen(): void; download: ReturnType<typeof useDownloadToDisk> }) {
  const { url } = useBlobUrl(file.id, [() => fetchFilePreview(file.id, 'preview'), () => downloadFile(file.id)]);
  return (
    <div className="flex w-64 flex-col gap-1">
      <button type="button" aria-label={PREVIEW_TEXT.previewName(file.originalName)} onClick={onOpen} className="overflow-hidden rounded-md border border-border">
        {url ? <img src={url} alt="" className="max-h-48 w-full object-cover" /> : <div className="h-36 w-full animate-pulse bg-border/60" />}
      </button>
      <NameAndSize file={file} onDownload={download.run} downloading={download.running} />
    </div>
  );
}

function VideoAttachment({ file, onOpen, download }: { file: FileRecord; onOpen(): void; download: ReturnType<typeof useDownloadToDisk> }) {
  const { url } = useBlobUrl(file.id, [() => fetchFilePreview(file.id, 'thumbnail')]);
  return (
    <div className="flex w-64 flex-col gap-1">
      <button type="button" aria-label={PREVIEW_TEXT.playName(file.originalName)} onClick={onOpen} className="relative flex h-36 items-center justify-center overflow-hidden rounded-md border border-border bg-black/80">
        {url ? <img src={url} alt="" className="absolute inset-0 size-full object-cover" /> : <Film aria-hidden className="size-8 text-white/70" />}
        <Play aria-hidden className="relative size-10 rounded-full bg-black/50 p-2 text-white" />
      </button>
      <NameAndSize file={file} onDownload={download.run} downloading={download.running} />
    </div>
  );
}

/** An attached file, inline, by id: a picture for images, a thumbnail for videos, else a row. */
export function AttachmentPreview({ fileId }: { fileId: string }) {
  const { data: file, isLoading, isError } = useFile(fileId);
  const [open, setOpen] = useState(false);
  const download = useDownloadToDisk(file);
  const kind = file ? previewKind(file) : 'other';
  const dialog = <FilePreviewDialog file={file} open={open} onOpenChange={setOpen} />;

  if (file && kind === 'image') return <>{<ImageAttachment file={file} onOpen={() => setOpen(true)} download={download} />}{dialog}</>;
  if (file && kind === 'video') return <>{<VideoAttachment file={file} onOpen={() => setOpen(true)} download={download} />}{dialog}</>;

  const Icon = KIND_ICONS[kind];
  const name = file?.originalName ?? (isLoading ? PREVIEW_TEXT.loadingAttachment : PREVIEW_TEXT.unavailableAttachment);
  return (
    <div className="flex max-w-md items-center gap-3 rounded-md border border-border bg-surface px-3 py-2">
      <Icon aria-hidden className="size-5 shrink-0 text-text-secondary" />
      <button
        type="button"
        className="min-w-0 flex-1 text-left disabled:cursor-not-allowed"
        aria-label={file ? PREVIEW_TEXT.openName(file.originalName) : PREVIEW_TEXT.attachmentUnavailable}
        disabled={!file}
        onClick={() => setOpen(true)}
      >
        <span className="block truncate text-sm text-text">{name}</span>
        <span className="block text-xs text-text-muted">
          {file ? formatAttachmentSize(file.size) : ''}
          {isError && PREVIEW_TEXT.unableToLoad}
        </span>
      </button>
      <Button variant="ghost" size="icon" aria-label={file ? PREVIEW_TEXT.downloadName(file.originalName) : PREVIEW_TEXT.download} onClick={download.run} disabled={!file || download.running}>
        <Download aria-hidden />
      </Button>
      {dialog}
    </div>
  );
}
