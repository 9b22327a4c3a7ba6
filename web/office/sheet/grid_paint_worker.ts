/// <reference lib="webworker" />
// Paints the grid's canvas off the page's thread: the page hands over its canvas once
// ({canvas}), then sends the geometry when it changes ({geometry}) and the data of each frame
// ({frame}). Frames that arrive faster than the display shows them are painted once, the last.
// Where the canvas cannot be drawn on here, the worker says so ({lost: true}).
import { framePicture, paintGrid, type CellLook, type GridContext, type GridFrame, type GridGeometry } from './grid_paint';

type Message = { canvas: OffscreenCanvas } | { geometry: GridGeometry } | { frame: GridFrame };

let canvas: OffscreenCanvas | null = null;
let ctx: GridContext | null = null;
let geometry: GridGeometry | null = null;
let next: GridFrame | null = null;
const looks = new Map<number, CellLook>();
let asked = false;

const scope = self as unknown as DedicatedWorkerGlobalScope & { requestAnimationFrame?: (callback: () => void) => number };

function paint() {
  asked = false;
  const frame = next;
  next = null;
  if (!frame || !canvas || !ctx || !geometry) return;
  const w = Math.round(frame.scroll.width * frame.dpr), h = Math.round(frame.scroll.height * frame.dpr);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  paintGrid(ctx, framePicture(geometry, frame, looks), frame.scroll, frame.dpr);
}

scope.onmessage = (event: MessageEvent<Message>) => {
  const data = event.data;
  if ('canvas' in data) {
    canvas = data.canvas;
    try { ctx = canvas.getContext('2d', { alpha: false }); } catch { ctx = null; }
    // A browser that hands canvases to workers but gives them no 2D drawing: the page paints instead.
    if (!ctx) scope.postMessage({ lost: true });
  } else if ('geometry' in data) {
    geometry = data.geometry;
  } else {
    // A frame skipped for a later one still brings looks the later one names.
    if (next) {
      if (next.forget) looks.clear();
      for (const [id, look] of next.looks) looks.set(id, look);
    }
    next = data.frame;
    if (asked) return;
    asked = true;
    if (scope.requestAnimationFrame) scope.requestAnimationFrame(paint);
    else setTimeout(paint, 0);
  }
};
