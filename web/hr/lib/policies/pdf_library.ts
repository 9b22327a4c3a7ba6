/**
 * PDF.js for policy documents, loaded on first use together with its worker (the legacy build's,
 * which the desktop web view runs). Scripts inside a PDF never run, fonts are never turned into
 * code and system fonts are not used.
 */
import workerUrl from 'pdfjs-dist/legacy/build/pdf.worker.min.mjs?url';

export type PdfLibrary = typeof import('pdfjs-dist/legacy/build/pdf.mjs');
export type PdfDocument = Awaited<ReturnType<PdfLibrary['getDocument']>['promise']>;
export type PdfPage = Awaited<ReturnType<PdfDocument['getPage']>>;

let library: Promise<PdfLibrary> | null = null;

export function loadPdfLibrary(): Promise<PdfLibrary> {
  library ??= import('pdfjs-dist/legacy/build/pdf.mjs').then((pdfjs) => {
    pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    return pdfjs;
  }).catch((error: unknown) => {
    library = null;
    throw error;
  });
  return library;
}

/** Opens PDF bytes; the task's destroy() ends loading and frees the document. */
export async function openPdf(bytes: ArrayBuffer): Promise<{ doc: Promise<PdfDocument>; destroy: () => void }> {
  const pdfjs = await loadPdfLibrary();
  const task = pdfjs.getDocument({ data: new Uint8Array(bytes), isEvalSupported: false, enableXfa: false, useSystemFonts: false, disableFontFace: false });
  return { doc: task.promise, destroy: () => void task.destroy() };
}
