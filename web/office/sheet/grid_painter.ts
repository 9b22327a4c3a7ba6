/**
 * Paints the grid's canvas: in a worker where the browser can hand a canvas over to one
 * (`transferControlToOffscreen`), so the page's thread only gathers the cells in view and posts
 * them; else on the page's thread.
 */
import { frameOf, LookNumbers, paintGrid, type GridGeometry, type GridPicture, type ScrollPos } from './grid_paint';

export interface GridPainter {
  /** Paints (or has the worker paint) the picture at a scroll position; the canvas takes the viewport's size. */
  paint(pic: GridPicture, at: ScrollPos, dpr: number): void;
  /** Stops the worker, if any. */
  close(): void;
}

/** Set once a paint worker failed to start: later canvases are painted on the page. */
let workersFailed = false;

function sizeCanvas(canvas: HTMLCanvasElement, at: ScrollPos) {
  const width = `${at.width}px`, height = `${at.height}px`;
  if (canvas.style.width !== width) canvas.style.width = width;
  if (canvas.style.height !== height) canvas.style.height = height;
}

function pagePainter(canvas: HTMLCanvasElement): GridPainter | null {
  let ctx: CanvasRenderingContext2D | null = null;
  try { ctx = canvas.getContext('2d', { alpha: false }); } catch { /* no canvas drawing here */ }
  if (!ctx) return null;
  return {
    paint(pic, at, dpr) {
      const w = Math.round(at.width * dpr), h = Math.round(at.height * dpr);
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      sizeCanvas(canvas, at);
      paintGrid(ctx, pic, at, dpr);
    },
    close() { /* nothing held */ },
  };
}

function workerPainter(canvas: HTMLCanvasElement, onLost: () => void): GridPainter | null {
  if (workersFailed || typeof Worker === 'undefined' || typeof canvas.transferControlToOffscreen !== 'function') return null;
  let worker: Worker;
  let offscreen: OffscreenCanvas;
  try {
    worker = new Worker(new URL('./grid_paint_worker.ts', import.meta.url), { type: 'module' });
    offscreen = canvas.transferControlToOffscreen();
  } catch {
    workersFailed = true;
    return null;
  }
  worker.postMessage({ canvas: offscreen }, [offscreen]);
  // The canvas now belongs to the worker: when it fails, the editor gets a fresh canvas painted on the page.
  const lose = () => {
    workersFailed = true;
    worker.terminate();
    onLost();
  };
  worker.onerror = lose;
  worker.onmessage = (event: MessageEvent<{ lost?: boolean }>) => { if (event.data?.lost) lose(); };
  let sent: GridGeometry | null = null;
  const numbers = new LookNumbers();
  return {
    paint(pic, at, dpr) {
      if (pic.geometry !== sent) {
        worker.postMessage({ geometry: pic.geometry });
        sent = pic.geometry;
      }
      sizeCanvas(canvas, at);
      const frame = frameOf(pic, at, dpr, numbers);
      worker.postMessage({ frame }, [frame.cells.buffer]);
    },
    close() { worker.terminate(); },
  };
}

/** A painter for a canvas that has not been drawn on yet; null where the page has no canvas drawing. `onLost` is called when a worker that took the canvas fails. */
export function createGridPainter(canvas: HTMLCanvasElement, onLost: () => void): GridPainter | null {
  return workerPainter(canvas, onLost) ?? pagePainter(canvas);
}
