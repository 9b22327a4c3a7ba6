import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ChevronLeft, ChevronRight, Loader2, RotateCw, ZoomIn, ZoomOut } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { Button } from '@zentrova-one/ui';
import { openPdf, type PdfDocument } from '../../lib/policies/pdf_library';
import { ZOOM, currentPageAt, pageScale } from '../../lib/policies/signing';

const canDraw2d = () => {
  try {
    return typeof document !== 'undefined' && document.createElement('canvas').getContext('2d') !== null;
  } catch {
    return false;
  }
};

const isCancelled = (e: unknown) => (e as { name?: string } | null)?.name === 'RenderingCancelledException';

/** A policy PDF drawn page below page, with page, zoom and rotation controls. */
export function PolicyPdfViewer({ blob, title, onAllPagesDrawn }: { blob: Blob; title: string; onAllPagesDrawn?: (all: boolean) => void }) {
  const [doc, setDoc] = useState<PdfDocument | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [zoom, setZoom] = useState(1);
  const [rotation, setRotation] = useState(0);
  const [width, setWidth] = useState(0);
  const [page, setPage] = useState(1);
  const [drawn, setDrawn] = useState<ReadonlySet<number>>(new Set());
  const scroller = useRef<HTMLDivElement>(null);
  const pageRefs = useRef<Array<HTMLDivElement | null>>([]);
  const report = useRef(onAllPagesDrawn);
  report.current = onAllPagesDrawn;
  const supported = useMemo(canDraw2d, []);

  useEffect(() => {
    report.current?.(false);
    setDoc(null);
    setError(null);
    setDrawn(new Set());
    setPage(1);
    if (!supported) return undefined;
    let live = true;
    let destroy = () => {};
    void (async () => {
      try {
        const opened = await openPdf(await blob.arrayBuffer());
        destroy = opened.destroy;
        if (!live) return destroy();
        const d = await opened.doc;
        if (live) setDoc(d);
      } catch (e) {
        if (live) setError(humanizeError(e));
      }
    })();
    return () => {
      live = false;
      destroy();
    };
  }, [blob, attempt, supported]);

  useEffect(() => {
    const el = scroller.current;
    if (!el) return undefined;
    const measure = () => setWidth(el.clientWidth);
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(el);
    return () => observer?.disconnect();
  }, []);

  const pages = doc?.numPages ?? 0;
  const markDrawn = useCallback((n: number) => {
    setDrawn((old) => (old.has(n) ? old : new Set(old).add(n)));
  }, []);
  useEffect(() => {
    if (pages > 0 && drawn.size >= pages) report.current?.(true);
  }, [drawn, pages]);

  const onScroll = () => {
    const el = scroller.current;
    if (!el) return;
    setPage(currentPageAt(pageRefs.current.slice(0, pages).map((p) => (p ? p.offsetTop - el.offsetTop : Infinity)), el.scrollTop));
  };
  const goTo = (n: number) => {
    const target = pageRefs.current[n - 1];
    const el = scroller.current;
    if (target && el) el.scrollTo?.({ top: target.offsetTop - el.offsetTop, behavior: 'smooth' });
    setPage(n);
  };

  if (!supported) return <p role="alert" className="p-4 text-sm text-error">This browser cannot render the policy document. Please download the PDF instead.</p>;

  return (
    <div className="flex flex-col rounded-md border border-border bg-surface">
      <div role="toolbar" aria-label="Policy PDF controls" className="flex flex-wrap items-center gap-1 border-b border-border px-2 py-1 text-sm">
        <Button size="sm" variant="ghost" aria-label="Previous page" disabled={!doc || page <= 1} onClick={() => goTo(page - 1)}><ChevronLeft aria-hidden className="size-4" /></Button>
        <span aria-live="polite">{doc ? `${page} / ${pages}` : '— / —'}</span>
        <Button size="sm" variant="ghost" aria-label="Next page" disabled={!doc || page >= pages} onClick={() => goTo(page + 1)}><ChevronRight aria-hidden className="size-4" /></Button>
        <span className="mx-2 min-w-0 flex-1 truncate font-medium text-text">{title}</span>
        <Button size="sm" variant="ghost" aria-label="Zoom out" disabled={zoom <= ZOOM.min} onClick={() => setZoom((z) => Math.max(ZOOM.min, z - ZOOM.step))}><ZoomOut aria-hidden className="size-4" /></Button>
        <Button size="sm" variant="ghost" title="Fit to width" onClick={() => setZoom(1)}>{`${Math.round(zoom * 100)}%`}</Button>
        <Button size="sm" variant="ghost" aria-label="Zoom in" disabled={zoom >= ZOOM.max} onClick={() => setZoom((z) => Math.min(ZOOM.max, z + ZOOM.step))}><ZoomIn aria-hidden className="size-4" /></Button>
        <Button size="sm" variant="ghost" aria-label="Rotate pages" onClick={() => setRotation((r) => (r + 90) % 360)}><RotateCw aria-hidden className="size-4" /></Button>
      </div>
      <div ref={scroller} onScroll={onScroll} className="relative max-h-[70vh] min-h-64 overflow-auto bg-neutral-100 p-6">
        {error ? (
          <div role="alert" className="space-y-2 text-sm">
            <p className="text-error">{error}</p>
            <Button size="sm" variant="secondary" onClick={() => setAttempt((n) => n + 1)}>Retry PDF preview</Button>
          </div>
        ) : !doc ? (
          <p className="flex items-center gap-2 text-sm text-text-secondary"><Loader2 aria-hidden className="size-4 animate-spin" /> Rendering policy document…</p>
        ) : (
          Array.from({ length: pages }, (_, i) => (
            <div key={i} ref={(el) => { pageRefs.current[i] = el; }} className="mb-4 flex justify-center">
              <PdfPageView doc={doc} n={i + 1} title={title} width={width} zoom={zoom} rotation={rotation} onDrawn={markDrawn} onError={setError} />
            </div>
          ))
        )}
      </div>
    </div>
  );
}

function PdfPageView({ doc, n, title, width, zoom, rotation, onDrawn, onError }: {
  doc: PdfDocument; n: number; title: string; width: number; zoom: number; rotation: number; onDrawn: (n: number) => void; onError: (text: string) => void;
}) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(true);

  useEffect(() => {
    if (width <= 0) return undefined;
    let live = true;
    let cancel = () => {};
    setBusy(true);
    void (async () => {
      try {
        const page = await doc.getPage(n);
        if (!live || !canvas.current) return;
        const base = page.getViewport({ scale: 1, rotation: (page.rotate + rotation) % 360 });
        const { scale, ratio } = pageScale(width, base.width, base.height, zoom, typeof window === 'undefined' ? 1 : window.devicePixelRatio);
        const viewport = page.getViewport({ scale: scale * ratio, rotation: (page.rotate + rotation) % 360 });
        const c = canvas.current;
        c.width = Math.floor(viewport.width);
        c.height = Math.floor(viewport.height);
        c.style.width = `${Math.floor(viewport.width / ratio)}px`;
        c.style.height = `${Math.floor(viewport.height / ratio)}px`;
        const task = page.render({ canvas: c, viewport, background: 'white' });
        cancel = () => task.cancel();
        await task.promise;
        if (!live) return;
        setBusy(false);
        onDrawn(n);
        const content = await page.getTextContent();
        if (live) setText(content.items.map((item) => ('str' in item ? item.str : '')).join(' '));
      } catch (e) {
        if (live && !isCancelled(e)) onError(humanizeError(e));
      }
    })();
    return () => {
      live = false;
      cancel();
    };
  }, [doc, n, width, zoom, rotation, onDrawn, onError]);

  return (
    <div className="relative shadow" aria-label={`${title}, page ${n}`} role="group">
      <canvas ref={canvas} className="block bg-white" />
      <div className="sr-only" aria-label={`Page ${n} text`}>{text}</div>
      {busy && <Loader2 aria-hidden className="absolute top-1/2 left-1/2 size-6 -translate-1/2 animate-spin text-text-secondary" />}
    </div>
  );
}
