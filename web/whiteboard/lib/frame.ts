/** What the board frame shows: presented frames and slides, the minimap, member avatars, tab counts. */
import { isLineObject } from './objects';
import { hasBrokenEnd, routeBounds } from './routing';
import type { CanvasObject, ObjectMap, Rect } from './types';

/** The visible frames in stacking order. */
export function presentedFrames(objects: ObjectMap): CanvasObject[] {
  return [...objects.values()].filter((o) => o.type === 'FRAME' && !o.hidden).sort((a, b) => a.zIndex - b.zIndex);
}

/** The frame shown at the index, held to the last one; null without frames. */
export function presentedFrame(objects: ObjectMap, index: number): { frame: CanvasObject; index: number; count: number } | null {
  const frames = presentedFrames(objects);
  if (!frames.length) return null;
  const i = Math.max(0, Math.min(index, frames.length - 1));
  return { frame: frames[i]!, index: i, count: frames.length };
}

export function slideScale(frame: { width: number; height: number }, window: { w: number; h: number }): number {
  return Math.min((window.w - 120) / Math.max(frame.width, 1), (window.h - 140) / Math.max(frame.height, 1), 2);
}

/** The visible objects lying wholly inside the frame (not the frame itself), connectors by their drawn route. */
export function slideObjects(frame: CanvasObject, objects: ObjectMap): CanvasObject[] {
  const inside = (o: { x: number; y: number; width: number; height: number }) =>
    o.x >= frame.x && o.y >= frame.y && o.x + o.width <= frame.x + frame.width && o.y + o.height <= frame.y + frame.height;
  const insideRect = (r: Rect) => inside({ x: r.x, y: r.y, width: r.w, height: r.h });
  // A line counts by where it is drawn: a pen stroke by its box, a connector by its route, and only
  // while the objects at its ends are shown.
  const shown = (o: CanvasObject) =>
    !isLineObject(o) ? inside(o) : o.type === 'PEN' ? inside(o) : !hasBrokenEnd(o, objects) && insideRect(routeBounds(o, objects));
  return [...objects.values()].filter((o) => o.id !== frame.id && !o.hidden && shown(o)).sort((a, b) => a.zIndex - b.zIndex);
}

export function frameTitle(frame: CanvasObject): string {
  const m = frame.metadata ?? {};
  return (typeof m.name === 'string' && m.name) || (typeof m.text === 'string' && m.text) || 'Frame';
}

export const MINIMAP = { w: 170, h: 92, drawW: 158, drawH: 80, minCanvasWidth: 900 } as const;

export interface MinimapLayout {
  scale: number;
  /** Board point at the drawing area's origin, and the offset that centres the drawing. */
  bounds: Rect;
  offset: { x: number; y: number };
  boxes: { id: string; x: number; y: number; w: number; h: number; color: string }[];
  view: { x: number; y: number; w: number; h: number };
}

/** The minimap of the visible non-line objects and the visible part of the board; null when nothing is drawn. */
export function minimapLayout(objects: ObjectMap, visible: Rect): MinimapLayout | null {
  const shown = [...objects.values()].filter((o) => !o.hidden && !isLineObject(o));
  if (!shown.length) return null;
  const x0 = Math.min(...shown.map((o) => o.x));
  const y0 = Math.min(...shown.map((o) => o.y));
  const x1 = Math.max(...shown.map((o) => o.x + o.width));
  const y1 = Math.max(...shown.map((o) => o.y + o.height));
  const bounds = { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  const scale = Math.min(MINIMAP.drawW / Math.max(bounds.w, 1), MINIMAP.drawH / Math.max(bounds.h, 1));
  const offset = { x: (MINIMAP.drawW - bounds.w * scale) / 2, y: (MINIMAP.drawH - bounds.h * scale) / 2 };
  const at = (x: number, y: number) => ({ x: offset.x + (x - x0) * scale, y: offset.y + (y - y0) * scale });
  const boxes = shown.map((o) => ({
    id: o.id, ...at(o.x, o.y), w: Math.max(2, o.width * scale), h: Math.max(2, o.height * scale),
    color: o.type === 'STICKY' ? '#f5d76e' : o.type === 'FRAME' ? '#c8d9f6' : '#a8b8d0',
  }));
  const v = at(visible.x, visible.y);
  return { scale, bounds, offset, boxes, view: { ...v, w: Math.max(8, visible.w * scale), h: Math.max(8, visible.h * scale) } };
}

/** The board point under a press in the minimap's drawing area. */
export function minimapPoint(layout: MinimapLayout, p: { x: number; y: number }): { x: number; y: number } {
  return { x: layout.bounds.x + (p.x - layout.offset.x) / layout.scale, y: layout.bounds.y + (p.y - layout.offset.y) / layout.scale };
}

/** Up to five avatars of collaborators and active members, and how many more there are. */
export function headerAvatars(collaboratorIds: readonly string[], activeIds: readonly string[], max = 5): { shown: string[]; more: number } {
  const all = [...new Set([...activeIds, ...collaboratorIds])];
  return { shown: all.slice(0, max), more: Math.max(0, all.length - max) };
}

export function tabCounts(objects: ObjectMap): { tasks: number; files: number } {
  let tasks = 0;
  let files = 0;
  for (const o of objects.values()) {
    if (o.hidden) continue;
    if (o.type === 'TASK') tasks += 1;
    if (o.type === 'FILE' || o.type === 'IMAGE' || o.type === 'PDF' || o.type === 'VIDEO') files += 1;
  }
  return { tasks, files };
}
