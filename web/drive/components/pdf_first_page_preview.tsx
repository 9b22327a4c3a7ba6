import { useEffect, useRef, useState } from 'react';
import { Loader2 } from 'lucide-react';
import { loadPdf } from '../../app/preview';

export const PDF_PREVIEW_WIDTH = 520;
export const PDF_TEXT = {
  pageNote: (pages: number) => `Page 1 of ${pages} — download for the full document.`,
  failed: 'Couldn\'t render this PDF — download it to view.',
};

/** The scale of a page drawn at most 520 px wide and at most twice its size. */
export const pdfScale = (pageWidth: number) => Math.min(2, PDF_PREVIEW_WIDTH / pageWidth);

/** The first page of a PDF, drawn with the renderer loaded only now. */
export function PdfFirstPagePreview({ blob }: { blob: Blob }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [state, setState] = useState<{ phase: 'loading' | 'ready' | 'error'; pages: number }>({ phase: 'loading', pages: 0 });

  useEffect(() => {
    let stopped = false;
    let close: (() => void) | null = null;
    setState({ phase: 'loading', pages: 0 });
    void (async () => {
      try {
        const pdf = await loadPdf(await blob.arrayBuffer());
        close = pdf.close;
        if (stopped) return pdf.close();
        const width = await pdf.pageWidth(1);
        const target = canvas.current;
        if (!target || !target.getContext) throw new Error('no drawing surface');
        await pdf.renderPage(1, target, Math.floor(width * pdfScale(width)), 2);
        // A panel narrower than the page shrinks it, keeping its proportions.
        target.style.height = 'auto';
        if (!stopped) setState({ phase: 'ready', pages: pdf.pageCount });
      } catch {
        if (!stopped) setState({ phase: 'error', pages: 0 });
      }
    })();
    return () => {
      stopped = true;
      close?.();
    };
  }, [blob]);

  return (
    <div className="flex flex-col items-center gap-2">
      {state.phase === 'loading' && <Loader2 aria-label="Loading" className="size-5 animate-spin text-text-muted" />}
      {state.phase === 'error' && <p className="text-sm text-text-secondary">{PDF_TEXT.failed}</p>}
      <canvas ref={canvas} role="img" aria-label="First page" className={state.phase === 'ready' ? 'h-auto max-w-full rounded border border-border bg-white' : 'hidden'} />
      {state.phase === 'ready' && state.pages > 1 && <p className="text-xs text-text-muted">{PDF_TEXT.pageNote(state.pages)}</p>}
    </div>
  );
}
