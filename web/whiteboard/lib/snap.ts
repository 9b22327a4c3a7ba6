/**
 * Snapping while objects move or resize: the moving lines (left, centre, right; top, middle,
 * bottom) are pulled onto the nearest line of another object within the snap distance, and guide
 * lines mark every object that ends up aligned.
 */
import { isLineObject } from './objects';
import type { CanvasObject, Rect } from './types';

export interface Guide {
  pos: number;
  from: number;
  to: number;
}

export interface SnapResult {
  /** Correction to add to the moving rectangle; 0 when nothing lies within reach. */
  dx: number;
  dy: number;
  vertical: Guide[];
  horizontal: Guide[];
}

const GUIDE_OVERHANG = 8;
const ALIGNED = 0.5;

/** The rectangles that moving objects snap to: visible objects that are not lines, outside the moving set. */
export function snapCandidates(objects: Iterable<CanvasObject>, moving: ReadonlySet<string>): Rect[] {
  const out: Rect[] = [];
  for (const o of objects) {
    if (o.hidden || isLineObject(o) || moving.has(o.id)) continue;
    out.push({ x: o.x, y: o.y, w: o.width, h: o.height });
  }
  return out;
}

/**
 * The correction of one axis: the candidate line minus the moving line of the closest pair within
 * `reach` (on equal distance the later pair wins); 0 when none.
 */
function correction(lines: readonly number[], candidates: readonly Rect[], axis: 'x' | 'y', reach: number): number {
  let best = 0;
  let bestD = Infinity;
  for (const c of candidates) {
    const start = axis === 'x' ? c.x : c.y;
    const size = axis === 'x' ? c.w : c.h;
    for (let k = 0; k < 3; k++) {
      const line = start + (size * k) / 2;
      for (const m of lines) {
        const d = Math.abs(line - m);
        if (d <= reach && d <= bestD) {
          bestD = d;
          best = line - m;
        }
      }
    }
  }
  return best;
}

/** The corrections for the given moving lines, each axis on its own. */
export function snapLines(xs: readonly number[], ys: readonly number[], candidates: readonly Rect[], reach: number) {
  return { dx: correction(xs, candidates, 'x', reach), dy: correction(ys, candidates, 'y', reach) };
}

function guidesOf(lines: readonly number[], bounds: Rect, candidates: readonly Rect[], axis: 'x' | 'y'): Guide[] {
  const byPos = new Map<number, Guide>();
  const lo = axis === 'x' ? bounds.y : bounds.x;
  const hi = axis === 'x' ? bounds.y + bounds.h : bounds.x + bounds.w;
  for (const c of candidates) {
    const start = axis === 'x' ? c.x : c.y;
    const size = axis === 'x' ? c.w : c.h;
    const cLo = axis === 'x' ? c.y : c.x;
    const cHi = axis === 'x' ? c.y + c.h : c.x + c.w;
    for (let k = 0; k < 3; k++) {
      const pos = start + (size * k) / 2;
      if (!lines.some((m) => Math.abs(pos - m) <= ALIGNED)) continue;
      const from = Math.min(lo, cLo) - GUIDE_OVERHANG;
      const to = Math.max(hi, cHi) + GUIDE_OVERHANG;
      const had = byPos.get(pos);
      byPos.set(pos, had ? { pos, from: Math.min(had.from, from), to: Math.max(had.to, to) } : { pos, from, to });
    }
  }
  return [...byPos.values()];
}

/** Snaps a moving rectangle against the candidates within `reach` board units, with the guides of the result. */
export function snapBounds(moving: Rect, candidates: readonly Rect[], reach: number): SnapResult {
  const xs = [moving.x, moving.x + moving.w / 2, moving.x + moving.w];
  const ys = [moving.y, moving.y + moving.h / 2, moving.y + moving.h];
  const { dx, dy } = snapLines(xs, ys, candidates, reach);
  const snapped = { x: moving.x + dx, y: moving.y + dy, w: moving.w, h: moving.h };
  return {
    dx,
    dy,
    vertical: guidesOf(xs.map((v) => v + dx), snapped, candidates, 'x'),
    horizontal: guidesOf(ys.map((v) => v + dy), snapped, candidates, 'y'),
  };
}
