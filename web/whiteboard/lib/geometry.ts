/**
 * Pure board geometry: rectangles, anchors, the side a connector takes, resizing, pen strokes and
 * the screen/board conversion. All coordinates are board units; y grows downwards.
 */
import type { Anchor, CanvasObject, Point, Rect, Side, Viewport } from './types';

export const CONNECTOR_END_GAP = 20;
export const ELBOW_STUB = 32;
export const CURVE_MIN = 40;
export const CURVE_MAX = 360;
export const CURVE_SAMPLES = 16;
export const CONNECTOR_HIT_TOLERANCE = 6;
export const FRAME_TITLE_BAND = 34;
export const FRAME_EDGE_BAND = 8;
export const LINE_JUMP_RADIUS = 6;
export const MIN_OBJECT_SIZE = 8;

export const SIDES: readonly Side[] = ['n', 'e', 's', 'w'];

/** Outward unit direction of each side. */
export const SIDE_DIRECTIONS: Readonly<Record<Side, Point>> = {
  n: { x: 0, y: -1 },
  e: { x: 1, y: 0 },
  s: { x: 0, y: 1 },
  w: { x: -1, y: 0 },
};

export type ResizeHandle = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';

type Boxed = Pick<CanvasObject, 'x' | 'y' | 'width' | 'height'>;

export function isSide(value: unknown): value is Side {
  return value === 'n' || value === 'e' || value === 's' || value === 'w';
}

export function rectOf(object: Boxed): Rect {
  return { x: object.x, y: object.y, w: object.width, h: object.height };
}

/** The smallest rectangle around all given objects; null for none. */
export function unionBounds(objects: Iterable<Boxed>): Rect | null {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const o of objects) {
    minX = Math.min(minX, o.x);
    minY = Math.min(minY, o.y);
    maxX = Math.max(maxX, o.x + o.width);
    maxY = Math.max(maxY, o.y + o.height);
  }
  return minX === Infinity ? null : { x: minX, y: minY, w: maxX - minX, h: maxY - minY };
}

/** True when the rectangles share a positive area; touching edges do not count. */
export function rectsOverlap(a: Rect, b: Rect): boolean {
  return Math.max(a.x, b.x) < Math.min(a.x + a.w, b.x + b.w) && Math.max(a.y, b.y) < Math.min(a.y + a.h, b.y + b.h);
}

/** True when p lies inside r, edges included. */
export function pointInRect(p: Point, r: Rect): boolean {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

export function objectCentre(object: Boxed): Point {
  return { x: object.x + object.width / 2, y: object.y + object.height / 2 };
}

/** The middle of each edge and the centre. */
export function objectAnchors(object: Boxed): Record<Anchor, Point> {
  const { x, y, width: w, height: h } = object;
  return {
    n: { x: x + w / 2, y },
    e: { x: x + w, y: y + h / 2 },
    s: { x: x + w / 2, y: y + h },
    w: { x, y: y + h / 2 },
    center: { x: x + w / 2, y: y + h / 2 },
  };
}

function anchorPoint(object: Boxed, side: Side): Point {
  const { x, y, width: w, height: h } = object;
  switch (side) {
    case 'n': return { x: x + w / 2, y };
    case 'e': return { x: x + w, y: y + h / 2 };
    case 's': return { x: x + w / 2, y: y + h };
    case 'w': return { x, y: y + h / 2 };
  }
}

function anchorX(o: Boxed, side: Side): number {
  return side === 'e' ? o.x + o.width : side === 'w' ? o.x : o.x + o.width / 2;
}

function anchorY(o: Boxed, side: Side): number {
  return side === 's' ? o.y + o.height : side === 'n' ? o.y : o.y + o.height / 2;
}

/** The side whose anchor lies closest to p (squared distance); ties go to the earlier of n, e, s, w. */
export function nearestSide(object: Boxed, p: Point): Side {
  let best: Side = 'n';
  let bestD = Infinity;
  for (const side of SIDES) {
    const d = (anchorX(object, side) - p.x) ** 2 + (anchorY(object, side) - p.y) ** 2;
    if (d < bestD) {
      bestD = d;
      best = side;
    }
  }
  return best;
}

/** The side whose anchor lies closest to p, with that point; ties go to the earlier of n, e, s, w. */
export function nearestAnchor(object: Boxed, p: Point): { side: Side; point: Point } {
  const side = nearestSide(object, p);
  return { side, point: anchorPoint(object, side) };
}

/**
 * The side a connector leaves or enters the object by: the preferred side when the other end lies
 * strictly in front of it, else the side nearest to the other end.
 */
export function connectorSide(object: Boxed, toward: Point, preferred?: Anchor | null): Side {
  const side = isSide(preferred) ? preferred : nearestSide(object, toward);
  const d = SIDE_DIRECTIONS[side];
  if ((toward.x - anchorX(object, side)) * d.x + (toward.y - anchorY(object, side)) * d.y <= 0) return nearestSide(object, toward);
  return side;
}

/** The anchor of a side moved CONNECTOR_END_GAP outward. */
export function sideEndPoint(object: Boxed, side: Side): Point {
  const d = SIDE_DIRECTIONS[side];
  return { x: anchorX(object, side) + d.x * CONNECTOR_END_GAP, y: anchorY(object, side) + d.y * CONNECTOR_END_GAP };
}

/** Where the connector end sits: the side's anchor moved CONNECTOR_END_GAP outward; the centre for "center". */
export function connectorEndPoint(object: Boxed, toward: Point, preferred?: Anchor | null): Point {
  if (preferred === 'center') return objectCentre(object);
  return sideEndPoint(object, connectorSide(object, toward, preferred));
}

/** The rectangle while a resize handle is dragged by (dx, dy); keepRatio preserves w/h. */
export function resizeRect(rect: Rect, handle: ResizeHandle, dx: number, dy: number, keepRatio: boolean): Rect {
  let { x, y, w, h } = rect;
  if (handle.includes('e')) w += dx;
  if (handle.includes('w')) {
    w -= dx;
    x += dx;
  }
  if (handle.includes('s')) h += dy;
  if (handle.includes('n')) {
    h -= dy;
    y += dy;
  }
  if (keepRatio && rect.w > 0 && rect.h > 0) {
    const ratio = rect.w / rect.h;
    if (Math.abs(w / rect.w - 1) >= Math.abs(h / rect.h - 1)) h = w / ratio;
    else w = h * ratio;
    if (handle.includes('w')) x = rect.x + rect.w - w;
    if (handle.includes('n')) y = rect.y + rect.h - h;
  }
  return { x, y, w: Math.max(MIN_OBJECT_SIZE, w), h: Math.max(MIN_OBJECT_SIZE, h) };
}

/** The point of a resize handle: corners and edge middles. */
export function handlePoint(rect: Rect, handle: ResizeHandle): Point {
  const x = handle.includes('w') ? rect.x : handle.includes('e') ? rect.x + rect.w : rect.x + rect.w / 2;
  const y = handle.includes('n') ? rect.y : handle.includes('s') ? rect.y + rect.h : rect.y + rect.h / 2;
  return { x, y };
}

export function screenToBoard(p: Point, viewport: Viewport): Point {
  return { x: (p.x - viewport.x) / viewport.zoom, y: (p.y - viewport.y) / viewport.zoom };
}

export function boardToScreen(p: Point, viewport: Viewport): Point {
  return { x: p.x * viewport.zoom + viewport.x, y: p.y * viewport.zoom + viewport.y };
}

/** The written tail of a number's hundredths: "" for none, ".5" for 50, ".05" for 5, ".25" for 25. */
const HUNDREDTHS: readonly string[] = Array.from({ length: 100 }, (_, f) =>
  f === 0 ? '' : f % 10 === 0 ? `.${f / 10}` : f < 10 ? `.0${f}` : `.${f}`,
);

/** A number for path text: at most two decimals, no "-0". */
export function num(v: number): string {
  const n = Math.round(v * 100);
  // Below 1e10 doubles lie far closer together than 0.01, so the shortest text of n / 100 is its exact
  // two-place decimal: written from the whole hundredths it is the same text, without a costly
  // conversion of a fraction (paths of a whole board write tens of thousands of these).
  if (n > -1e12 && n < 1e12) {
    if (n === 0) return '0';
    const a = n < 0 ? -n : n;
    const f = a % 100;
    return (n < 0 ? '-' : '') + (a - f) / 100 + HUNDREDTHS[f]!;
  }
  const r = n / 100;
  return String(r === 0 ? 0 : r);
}

/** The smoothed path of a pen stroke: quadratic segments through the middles of the points. */
export function penPath(points: readonly Point[]): string {
  const first = points[0];
  if (!first) return '';
  if (points.length === 1) return `M${num(first.x)} ${num(first.y)} L${num(first.x)} ${num(first.y)}`;
  let d = `M${num(first.x)} ${num(first.y)}`;
  for (let i = 1; i < points.length - 1; i++) {
    const p = points[i]!;
    const q = points[i + 1]!;
    d += ` Q${num(p.x)} ${num(p.y)} ${num((p.x + q.x) / 2)} ${num((p.y + q.y) / 2)}`;
  }
  const last = points[points.length - 1]!;
  return `${d} L${num(last.x)} ${num(last.y)}`;
}

/** The points of a pen stroke; anything that is not a finite {x, y} is left out. */
export function penPoints(object: Pick<CanvasObject, 'metadata'>): Point[] {
  const raw = object.metadata?.points;
  if (!Array.isArray(raw)) return [];
  const out: Point[] = [];
  for (const p of raw) {
    if (p && typeof p === 'object' && Number.isFinite((p as Point).x) && Number.isFinite((p as Point).y)) {
      out.push({ x: (p as Point).x, y: (p as Point).y });
    }
  }
  return out;
}

export function boundsOfPoints(points: readonly Point[]): Rect | null {
  if (points.length === 0) return null;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const p of points) {
    if (p.x < minX) minX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.x > maxX) maxX = p.x;
    if (p.y > maxY) maxY = p.y;
  }
  return { x: minX, y: minY, w: maxX - minX, h: maxY - minY };
}
