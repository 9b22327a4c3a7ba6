import { asPdfBlob, PDF_FRAME_SANDBOX } from '../lib/pdf_frame';
import { PREVIEW_TEXT } from '../texts';
import { useBlobUrl } from './use_blob_url';

/** A PDF in a sandboxed frame on a blob: address with the content type forced. */
export function PdfFrame({ fileId, name, load }: { fileId: string; name: string; load: () => Promise<Blob> }) {
  const { url, failed } = useBlobUrl(fileId, [load], asPdfBlob);
  if (failed) return <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>;
  if (!url) return null;
  return (
    <iframe
      src={url}
      title={PREVIEW_TEXT.pdfFrameTitle(name)}
      sandbox={PDF_FRAME_SANDBOX}
      referrerPolicy="no-referrer"
      className="h-[70vh] w-full rounded-md border border-border bg-white"
    />
  );
}
