/**
 * PDFs are drawn by PDF.js into canvases owned by the page: the document
 * never becomes a page of its own, so nothing in it runs, whatever the
 * server said its type was. PDF.js loads on first use; its worker is the
 * legacy build's, which the desktop web view runs. Scripts inside a PDF are
 * never run and fonts are never turned into code (`isEvalSupported` off).
 */
import workerUrl from 'pdfjs-dist/legacy/build/pdf.worker.min.mjs?url';

export interface LoadedPdf {
  pageCount: number;
  /** Draws page `n` (from 1) into the canvas, `width` CSS pixels wide, at the device's pixel ratio up to `maxRatio`. */
  renderPage(n: number, canvas: HTMLCanvasElement, width: number, maxRatio?: number): Promise<void>;
  /** Page `n`'s width at scale 1, in PDF points. */
  pageWidth(n: number): Promise<number>;
  close(): void;
}

type PdfModule = typeof import('pdfjs-dist/legacy/build/pdf.mjs');
let module: Promise<PdfModule> | null = null;

function loadModule(): Promise<PdfModule> {
  module ??= import('pdfjs-dist/legacy/build/pdf.mjs').then((pdfjs) => {
    pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    return pdfjs;
  });
  return module;
}

export async function loadPdf(bytes: ArrayBuffer): Promise<LoadedPdf> {
  const pdfjs = await loadModule();
  const task = pdfjs.getDocument({ data: new Uint8Array(bytes), isEvalSupported: false, enableXfa: false });
  const pdf = await task.promise;
  return {
    pageCount: pdf.numPages,
    async renderPage(n, canvas, width, maxRatio = Infinity) {
      const page = await pdf.getPage(n);
      const base = page.getViewport({ scale: 1 });
      const ratio = Math.min(maxRatio, typeof window !== 'undefined' ? window.devicePixelRatio || 1 : 1);
      const viewport = page.getViewport({ scale: (width / base.width) * ratio });
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      canvas.style.width = `${width}px`;
      canvas.style.height = `${Math.floor(viewport.height / ratio)}px`;
      await page.render({ canvas, viewport, background: 'white' }).promise;
    },
    pageWidth: async (n) => (await pdf.getPage(n)).getViewport({ scale: 1 }).width,
    close: () => void task.destroy(),
  };
}
