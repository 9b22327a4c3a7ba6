import { useEffect, useRef, useState } from 'react';
import { loadPdf } from '../lib/render_pdf';
import { PREVIEW_TEXT } from '../texts';
import { PreviewSpinner } from './document_renderer';

const PAGE_WIDTH = 860;

/** A PDF drawn page by page into canvases; any failure shows the note to download it. */
export function PdfPages({ fileId, name, load }: { fileId: string; name: string; load: () => Promise<Blob> }) {
  const holder = useRef<HTMLDivElement>(null);
  const [state, setState] = useState<'loading' | 'shown' | 'failed'>('loading');

  useEffect(() => {
    let cancelled = false;
    let close: (() => void) | null = null;
    setState('loading');
    void (async () => {
      try {
        const pdf = await loadPdf(await (await load()).arrayBuffer());
        close = pdf.close;
        if (cancelled) return pdf.close();
        const target = holder.current;
        if (!target) return;
        target.replaceChildren();
        const width = Math.min(PAGE_WIDTH, target.clientWidth || PAGE_WIDTH);
        setState('shown');
        for (let n = 1; n <= pdf.pageCount && !cancelled; n++) {
          const canvas = document.createElement('canvas');
          canvas.setAttribute('role', 'img');
          canvas.setAttribute('aria-label', PREVIEW_TEXT.pdfPage(name, n, pdf.pageCount));
          canvas.className = 'mx-auto mb-3 block bg-white shadow';
          target.appendChild(canvas);
          await pdf.renderPage(n, canvas, width);
        }
      } catch {
        if (!cancelled) setState('failed');
      }
    })();
    return () => {
      cancelled = true;
      close?.();
    };
    // The loader and the name belong to the file id: a new file brings both.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [fileId]);

  return (
    <div className="max-h-[60vh] overflow-auto rounded-md bg-border/40 p-3">
      {state === 'loading' && <PreviewSpinner />}
      {state === 'failed' && <p className="py-6 text-center text-sm text-text-secondary">{PREVIEW_TEXT.noPreview}</p>}
      <div ref={holder} data-testid="pdf-pages" />
    </div>
  );
}
