// An attachment never opens as a page of the app: images and PDFs show in this viewer (PDFs drawn into
// canvases by the app's PDF reader), anything else is saved to disk.
import * as Dialog from '@radix-ui/react-dialog';
import { useEffect, useRef, useState } from 'react';
import { Button } from '@zentrova-one/ui';
import { saveBlobToDisk } from '../../app/files';
import { loadPdf } from '../../app/preview';

export interface OpenAttachment {
  filename: string;
  blob: Blob;
  kind: 'image' | 'pdf';
}

export const viewerKind = (mimeType: string, filename: string): OpenAttachment['kind'] | null => {
  if (/^image\/(png|jpe?g|gif|webp|bmp)$/i.test(mimeType)) return 'image';
  if (mimeType === 'application/pdf' || /\.pdf$/i.test(filename)) return 'pdf';
  return null;
};

function PdfPages({ blob }: { blob: Blob }) {
  const holder = useRef<HTMLDivElement>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    let closed = false;
    let close = () => {};
    void (async () => {
      try {
        const pdf = await loadPdf(await blob.arrayBuffer());
        close = () => pdf.close();
        for (let n = 1; n <= Math.min(pdf.pageCount, 20) && !closed; n++) {
          const canvas = document.createElement('canvas');
          holder.current?.appendChild(canvas);
          await pdf.renderPage(n, canvas, 640);
        }
      } catch {
        if (!closed) setFailed(true);
      }
    })();
    return () => {
      closed = true;
      close();
    };
  }, [blob]);
  return failed ? <p className="text-sm text-destructive">This PDF could not be shown.</p> : <div ref={holder} className="grid gap-2" />;
}

export function AttachmentViewer({ open, onClose }: { open: OpenAttachment | null; onClose(): void }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!open || open.kind !== 'image') return;
    const made = URL.createObjectURL(open.blob);
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [open]);
  return (
    <Dialog.Root open={Boolean(open)} onOpenChange={(o) => !o && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 bg-black/40" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 grid max-h-[90vh] w-[720px] max-w-[95vw] -translate-x-1/2 -translate-y-1/2 gap-3 overflow-y-auto rounded-lg bg-surface p-4 shadow-xl">
          <Dialog.Title className="font-semibold">{open?.filename}</Dialog.Title>
          <Dialog.Description className="sr-only">Attachment preview</Dialog.Description>
          {open?.kind === 'image' && url && <img src={url} alt={open.filename} className="max-w-full" />}
          {open?.kind === 'pdf' && <PdfPages blob={open.blob} />}
          <div className="flex justify-end gap-2">
            <Button variant="secondary" onClick={() => open && void saveBlobToDisk(open.blob, open.filename)}>Download</Button>
            <Dialog.Close asChild><Button>Close</Button></Dialog.Close>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
